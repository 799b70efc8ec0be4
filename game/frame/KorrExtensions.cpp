/*
 * Moves, turns and clears scene nodes, measures distances, and parses and rounds numbers, keeping
 * no state between calls. The two movement helpers wrap their target in a weak reference, hand it
 * to a private coroutine, and that coroutine tests the reference again after each wait. Overloads
 * taking a scene object pass its node to the node overload, the axis setters share one helper, and
 * both text conversions go through a single parser that decides which exception is thrown.
 */
#include "game/frame/KorrExtensions.h"

#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Log.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Height is ignored, so a walker above or below its goal still counts as there. The velocity must
// be exactly zero as well, so an agent gliding through the stopping zone has not arrived yet. A
// stopping distance of 4 accepts a walker up to 2 units away.
bool hasArrived(const engine::NavAgent& agent) {
    const engine::Vec3 destination = agent.destination();
    const engine::Vec3 position = agent.node().position();
    const float dx = destination.x - position.x;
    const float dz = destination.z - position.z;
    // The squared distance is held against the stopping distance itself, not its square.
    return dx * dx + dz * dz <= agent.getStoppingDistance() &&
           engine::lengthSquared(agent.velocity()) == 0.0f;
}

// The result is a view into the caller's characters and lives no longer than they do; text made
// only of blanks comes back empty.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+', which players and content writers both use.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it instead of reading
    // -5. A lone "+" is also kept and fails as not a number.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// The whole trimmed text has to be consumed: "12abc" stops at the 'a' and throws. The range error
// is tested first, because from_chars reports it separately from malformed text. Messages quote
// the original text, blanks included.
template <class N> N parseNumber(std::string_view original, const char* what) {
    const std::string_view text = withoutPlus(trimmed(original));
    N value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range(std::string(what) + ": \"" + std::string(original) + "\" is out of range");
    if (text.empty() || error != std::errc() || stop != end)
        throw std::invalid_argument(std::string(what) + ": \"" + std::string(original) +
                                    "\" is not a number");
    return value;
}

} // namespace

// The reference becomes a weak Ref before the coroutine begins, since a coroutine keeps a
// reference parameter as a mere reference, which would dangle if the agent were destroyed during
// the walk.
engine::Routine KorrExtensions::GoTo(engine::NavAgent& agent, engine::Vec3 pos, engine::Vec3 finalLook,
                                     std::function<void()> callback) {
    return GoToRoutine(engine::Ref<engine::NavAgent>(agent), pos, finalLook, std::move(callback));
}

engine::Routine KorrExtensions::GoToRoutine(engine::Ref<engine::NavAgent> agent, engine::Vec3 pos,
                                            engine::Vec3 finalLook, std::function<void()> callback) {
    if (!agent) co_return;
    agent->setDestination(pos);
    // Asked at every frame's end without waking the routine: it goes on once the walker is gone or there.
    const auto goneOrThere = [](const void* walker) {
        // The pointer is to the routine's own `agent` parameter, which stays in the coroutine
        // frame while it is suspended. The cast must name that parameter's exact type, as void*
        // carries none.
        const auto& a = *static_cast<const engine::Ref<engine::NavAgent>*>(walker);
        return !a || hasArrived(*a);
    };
    // Waiting comes before the first test, so even an agent already at `pos` finishes no earlier
    // than an end of frame.
    do {
        co_await engine::endOfFrameWhen(goneOrThere, &agent);
        // The wait also ends when the agent is gone, so this must precede any use of it; the
        // callback is then not called.
        if (!agent) co_return;
    } while (!hasArrived(*agent));
    agent->scene().log().write("<color=green> Reached </color>");
    agent->node().setForward(finalLook);
    // Runs last, and the agent is not touched afterwards, so the callback may destroy it.
    if (callback) callback();
}

engine::Routine KorrExtensions::LerpMoveTo(engine::Node& transform, engine::Vec3 target, float duration) {
    return LerpMoveToRoutine(engine::Ref<engine::Node>(transform), target, duration);
}

// The offset is measured once, and each frame adds its share to the current position, so movement
// from elsewhere is kept rather than overwritten. An offset of 10 over 2 seconds adds 0.5 in a
// frame of 0.1 seconds. The last frame is not shortened, so the node can end slightly past the
// target. A duration of zero or less skips the loop, which also avoids the division.
engine::Routine KorrExtensions::LerpMoveToRoutine(engine::Ref<engine::Node> transform, engine::Vec3 target,
                                                  float duration) {
    if (!transform) co_return;
    const engine::Vec3 offset = target - transform->position();
    float elapsed = 0;
    while (elapsed < duration) {
        const float dt = transform->object().scene().deltaTime();
        elapsed += dt;
        transform->setPosition(transform->position() + offset * (dt / duration));
        co_await engine::nextFrame();
        // The node may have been destroyed during the wait, and the next pass dereferences it.
        if (!transform) co_return;
    }
}

// The argument's type picks the stored type: 3 is written as an int, 3.0f as a float. A double
// fits both overloads equally well and does not compile without a cast.
void KorrExtensions::SaveToPlayerPref(int value, const std::string& key, engine::KeyValueStore& store) {
    store.setInt(key, value);
}

void KorrExtensions::SaveToPlayerPref(float value, const std::string& key, engine::KeyValueStore& store) {
    store.setFloat(key, value);
}

float KorrExtensions::GetDistance(const engine::SceneObject& a, const engine::SceneObject& b) {
    return GetDistance(a.node(), b.node());
}

float KorrExtensions::GetDistance(const engine::SceneObject& a, engine::Vec3 b) {
    return GetDistance(a.node(), b);
}

float KorrExtensions::GetDistance(const engine::Node& a, engine::Vec3 b) {
    return glm::distance(a.position(), b);
}

float KorrExtensions::GetDistance(const engine::Node& a, const engine::Node& b) {
    return glm::distance(a.position(), b.position());
}

// Height is left out: from (0, 5, 0) to (3, 9, 4) gives 5.
float KorrExtensions::DistanceFlat(engine::Vec3 origin, engine::Vec3 destination) {
    const float dx = origin.x - destination.x;
    const float dz = origin.z - destination.z;
    return std::sqrt(dx * dx + dz * dz);
}

engine::Vec3 KorrExtensions::Flattened(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Position is reset in world space, but rotation and scale relative to the parent, so a child of a
// turned parent ends at the world origin still turned with it.
void KorrExtensions::ResetTransformation(engine::Node& node) {
    node.setPosition(engine::Vec3(0.0f));
    node.setLocalRotation(engine::identityRotation());
    node.setLocalScale(engine::Vec3(1.0f));
}

void KorrExtensions::ResetTransformation(engine::SceneObject& object) {
    ResetTransformation(object.node());
}

void KorrExtensions::ResetPosition(engine::Node& node) {
    node.setPosition(engine::Vec3(0.0f));
}

void KorrExtensions::ResetPosition(engine::SceneObject& object) {
    ResetPosition(object.node());
}

void KorrExtensions::ResetLocalPosition(engine::Node& node) {
    node.setLocalPosition(engine::Vec3(0.0f));
}

void KorrExtensions::ResetLocalPosition(engine::SceneObject& object) {
    ResetLocalPosition(object.node());
}

namespace {

// Reads and writes in the same space, so the other two coordinates keep their values there. The
// axis is 0, 1 or 2 for x, y, z and is not checked.
void setAxis(engine::Node& node, int axis, float value, bool local) {
    engine::Vec3 p = local ? node.localPosition() : node.position();
    p[axis] = value;
    if (local)
        node.setLocalPosition(p);
    else
        node.setPosition(p);
}

} // namespace

void KorrExtensions::SetX(engine::Node& node, float value, bool local) {
    setAxis(node, 0, value, local);
}
void KorrExtensions::SetY(engine::Node& node, float value, bool local) {
    setAxis(node, 1, value, local);
}
void KorrExtensions::SetZ(engine::Node& node, float value, bool local) {
    setAxis(node, 2, value, local);
}

engine::Vec3 KorrExtensions::AddX(engine::Vec3 v, float amount) {
    return {v.x + amount, v.y, v.z};
}
engine::Vec3 KorrExtensions::AddY(engine::Vec3 v, float amount) {
    return {v.x, v.y + amount, v.z};
}
engine::Vec3 KorrExtensions::AddZ(engine::Vec3 v, float amount) {
    return {v.x, v.y, v.z + amount};
}
engine::Vec2 KorrExtensions::AddX(engine::Vec2 v, float amount) {
    return {v.x + amount, v.y};
}
engine::Vec2 KorrExtensions::AddY(engine::Vec2 v, float amount) {
    return {v.x, v.y + amount};
}

void KorrExtensions::LookAtY(engine::Node& node, engine::Vec3 point) {
    const engine::Vec3 position = node.position();
    node.setRotation(engine::lookRotation({point.x - position.x, 0.0f, point.z - position.z}));
}

void KorrExtensions::DestroyChildren(engine::SceneObject& object) {
    if (object.node().childCount() == 0) throw std::logic_error("Children not Found To Delete");
    DestroyChildren(object.node());
}

void KorrExtensions::DestroyChildren(engine::Node& node) {
    const engine::Node::Children children = node.children();
    // Goes from the last child to the first and passes over one that is no longer alive, so it is
    // not destroyed twice.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::SceneObject& child = (*it)->object();
        if (child.isAlive()) child.scene().destroy(child);
    }
}

void KorrExtensions::AddChildren(engine::Node& node,
                                 const std::vector<engine::Ref<engine::SceneObject>>& objects) {
    for (const auto& object : objects)
        if (object) object->node().setParent(&node);
}

// Keeps the direction and replaces the speed: (3, 0, 4) with magnitude 10 becomes (6, 0, 8). A
// nearly still body has no usable direction and is stopped, which avoids dividing by almost zero.
void KorrExtensions::NormalizeVelocity(engine::Rigidbody& body, float magnitude) {
    const float length = glm::length(body.velocity);
    body.velocity = length <= 0.00001f ? engine::Vec3(0.0f) : body.velocity / length * magnitude;
}

int KorrExtensions::ToInt(std::string_view text) {
    return parseNumber<int>(text, "ToInt");
}

float KorrExtensions::ToFloat(std::string_view text) {
    return parseNumber<float>(text, "ToFloat");
}

// Works from the floor, so negatives follow the same rule: 2.5 gives 2, 3.5 gives 4, and -2.5 has
// floor -3, which is odd, and gives -2.
double KorrExtensions::RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int KorrExtensions::RoundOff(float value) {
    // NaN would fail both clamp comparisons below and reach the cast, whose result would be
    // undefined.
    if (std::isnan(value)) throw std::invalid_argument("RoundOff: the value is not a number");
    const double rounded = RoundHalfEven(value);
    // The limits are held as doubles because a float cannot represent the largest int exactly.
    // Infinities and values such as 3e9 end at the nearer limit.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (rounded <= lowest) return std::numeric_limits<int>::min();
    if (rounded >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// `bound` must be at least 1, as it is a divisor. For 3, one of the 2^32 values is left over, so
// only 0xFFFFFFFF is redrawn; a power of two rejects nothing.
uint32_t KorrExtensions::belowBound(std::mt19937& generator, uint32_t bound) {
    // Rejection keeps every index equally likely without the standard distributions, whose output differs
    // between standard libraries.
    const uint32_t limit = static_cast<uint32_t>(0xFFFFFFFFull - (0x100000000ull % bound));
    uint32_t bits = 0;
    do
        bits = static_cast<uint32_t>(generator());
    while (bits > limit);
    return bits % bound;
}

} // namespace game
