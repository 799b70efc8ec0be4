#pragma once
// The math vocabulary of the runtime: glm vectors and quaternions under the game's names.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4; // r, g, b, a in 0..1

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

inline Quat identityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Euler angles in degrees, applied z, then x, then y (yaw last), so (0, 90, 0) turns +z towards +x.
Quat quatFromEulerDegrees(Vec3 degrees);
Vec3 eulerDegreesFromQuat(Quat q);

// A rotation whose forward (+z) points along `direction`, keeping +y up; identity for a zero direction.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);

inline float lengthSquared(Vec3 v) {
    return glm::dot(v, v);
}
inline float distanceSquared(Vec3 a, Vec3 b) {
    return lengthSquared(a - b);
}

} // namespace engine
