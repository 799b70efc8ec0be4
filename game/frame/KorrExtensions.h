#pragma once
// KorrExtensions: the game's stateless helpers. The first argument is what a helper works on. Two of them
// are routines that the caller starts on one of its own components
// (`startRoutine(KorrExtensions::GoTo(...))`); they hold their agent or node weakly, so a destroyed one
// simply ends the routine.
//
// Helpers that cannot do what they are asked throw, naming the fault: DestroyChildren of an object with no
// children, ToInt/ToFloat of text that is not a number, GetRandomItem of an empty list.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class KeyValueStore;
class NavAgent;
class Rigidbody;
} // namespace engine

namespace game {

class KorrExtensions {
public:
    // Walks the agent to `pos`; once it rests there, logs "<color=green> Reached </color>", turns the agent's
    // node to look along `finalLook` and calls `callback` (if any) exactly once. Never times out: the owner
    // stops it if it must.
    static engine::Routine GoTo(engine::NavAgent& agent, engine::Vec3 pos, engine::Vec3 finalLook,
                                std::function<void()> callback);
    // Moves the node at a constant speed for `duration` seconds towards `target` (no final snap).
    static engine::Routine LerpMoveTo(engine::Node& transform, engine::Vec3 target, float duration);

    // Store writes without a flush: they become permanent at the next coin change.
    static void SaveToPlayerPref(int value, const std::string& key, engine::KeyValueStore& store);
    static void SaveToPlayerPref(float value, const std::string& key, engine::KeyValueStore& store);

    // Geometry.
    static float GetDistance(const engine::SceneObject& a, const engine::SceneObject& b);
    static float GetDistance(const engine::SceneObject& a, engine::Vec3 b);
    static float GetDistance(const engine::Node& a, engine::Vec3 b);
    static float GetDistance(const engine::Node& a, const engine::Node& b);
    static float DistanceFlat(engine::Vec3 origin, engine::Vec3 destination);
    static engine::Vec3 Flattened(engine::Vec3 v);
    static void ResetTransformation(engine::Node& node);
    static void ResetTransformation(engine::SceneObject& object);
    static void ResetPosition(engine::Node& node);
    static void ResetPosition(engine::SceneObject& object);
    static void ResetLocalPosition(engine::Node& node);
    static void ResetLocalPosition(engine::SceneObject& object);
    static void SetX(engine::Node& node, float value, bool local);
    static void SetY(engine::Node& node, float value, bool local);
    static void SetZ(engine::Node& node, float value, bool local);
    static engine::Vec3 AddX(engine::Vec3 v, float amount);
    static engine::Vec3 AddY(engine::Vec3 v, float amount);
    static engine::Vec3 AddZ(engine::Vec3 v, float amount);
    static engine::Vec2 AddX(engine::Vec2 v, float amount);
    static engine::Vec2 AddY(engine::Vec2 v, float amount);
    static void LookAtY(engine::Node& node, engine::Vec3 point); // turns about the vertical axis only

    // Scene.
    static void DestroyChildren(engine::SceneObject& object); // throws std::logic_error with no children
    static void DestroyChildren(engine::Node& node);          // no children: nothing happens
    static void AddChildren(engine::Node& node, const std::vector<engine::Ref<engine::SceneObject>>& objects);
    static void NormalizeVelocity(engine::Rigidbody& body, float magnitude);

    // Numbers. ToInt/ToFloat read invariant text (optional sign, '.' decimals, surrounding blanks allowed)
    // and throw std::invalid_argument for anything else, std::out_of_range past the type's range.
    static int ToInt(std::string_view text);
    static float ToFloat(std::string_view text);
    // Nearest whole number, halves to the even neighbour; clamped to the int range. NaN throws.
    static int RoundOff(float value);
    // The same rule in double precision, without the clamp.
    static double RoundHalfEven(double value);

    // Lists.
    template <class T> static T GetRandomItem(const std::vector<T>& list, engine::Random& random);
    template <class T> static void Shuffle(std::vector<T>& list);
    template <class T> static std::string ToJSON(const T& value) { return engine::toJson(value); }

    // Components.
    template <class T> static bool HasComponent(const engine::SceneObject& object) {
        return object.getComponent<T>() != nullptr;
    }
    // The carried component; when there is none, one is added and nullptr is returned (fetch it afterwards).
    template <class T> static T* GetOrAddComponent(engine::SceneObject& object);

private:
    static engine::Routine GoToRoutine(engine::Ref<engine::NavAgent> agent, engine::Vec3 pos,
                                       engine::Vec3 finalLook, std::function<void()> callback);
    static engine::Routine LerpMoveToRoutine(engine::Ref<engine::Node> transform, engine::Vec3 target,
                                             float duration);
    static uint32_t belowBound(std::mt19937& generator, uint32_t bound);
};

template <class T> T KorrExtensions::GetRandomItem(const std::vector<T>& list, engine::Random& random) {
    if (list.empty()) throw std::invalid_argument("GetRandomItem: the list is empty");
    return list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))];
}

// Fisher-Yates with a fresh, default-seeded generator: the same list always comes out in the same order.
template <class T> void KorrExtensions::Shuffle(std::vector<T>& list) {
    std::mt19937 generator;
    size_t n = list.size();
    while (n > 1) {
        const size_t k = belowBound(generator, static_cast<uint32_t>(n));
        --n;
        std::swap(list[k], list[n]);
    }
}

template <class T> T* KorrExtensions::GetOrAddComponent(engine::SceneObject& object) {
    if (T* found = object.getComponent<T>()) return found;
    object.addComponent<T>();
    return nullptr;
}

} // namespace game
