/*
 * Converts Euler degrees to quaternions and back in one shared y * x * z order, and builds a
 * rotation from a facing direction.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat quatFromEulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 eulerDegreesFromQuat(Quat q) {
    // Inverse of y * x * z: read the rotation matrix back.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.9999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch near 90 or -90 degrees y and z turn about the same axis, so z is set to 0 and
        // y takes the whole turn.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Angles end up from 0 to below 360: -90 becomes 270, while -0.0001 becomes 359.9999 and
        // then 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0.0f;
    }
    return deg;
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    if (lengthSquared(direction) < 1e-12f) return identityRotation();
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    if (lengthSquared(r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f); // looking straight up or down
    // Reached when up and direction both lie along z.
    if (lengthSquared(r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace engine
