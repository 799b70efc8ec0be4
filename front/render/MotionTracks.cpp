/*
 * Turns an animator's trigger counts and bools into a vertical offset and a sideways shift of mesh
 * parts, both worked out from the time. beginFrame sets the time and frame number that the rest
 * reads, so it comes before motionOf, and endFrame follows the last motionOf. In between, motionOf
 * finds the animator, track notes what changed since the last look, and motion computes the pose
 * from those noted times without changing them.
 */
#include "front/render/MotionTracks.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

namespace front {

namespace {

constexpr int kSearchDepth = 3;         // an animator moves its object's meshes and those just below it
constexpr float kStrikeSeconds = 0.22f; // hammer down and back up
constexpr float kStrikeDrop = 0.42f;
constexpr float kStampSeconds = 0.25f;
constexpr float kStampDrop = 0.8f;
constexpr float kDoorSeconds = 0.45f;
constexpr float kDoorSlide = 1.3f;
constexpr float kBobHeight = 0.07f;
constexpr float kBobRate = 11.0f; // radians per second

uint64_t keyOf(engine::LifeId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Follows a counter the game only raises; returns true when it rose since last time.
bool rose(int now, int& seen) {
    const bool up = now > seen;
    seen = now;
    return up;
}

} // namespace

void MotionTracks::beginFrame(double time) {
    time_ = time;
    ++frame_;
}

void MotionTracks::endFrame() {
    // A track used in this frame or the one before stays: at frame 10, one seen in frame 9 is kept
    // and one last seen in frame 8 goes.
    std::erase_if(tracks_, [&](const auto& entry) { return entry.second.seenFrame + 1 < frame_; });
}

MotionTracks::Track& MotionTracks::track(const engine::Animator& animator) {
    const uint64_t key = keyOf(animator.lifeId());
    auto [it, isNew] = tracks_.try_emplace(key);
    Track& t = it->second;
    if (isNew) {
        // What was asked for before the window looked is not played again.
        t.hits = animator.triggerCount("hit");
        t.stamps = animator.triggerCount("toStamp");
        t.racks = animator.triggerCount("toRack");
        t.open = animator.getBool("Open");
        t.openAtChange = t.open ? 1.0f : 0.0f;
    }
    // Objects under one animator share its track, so its counters are compared once per frame and
    // later calls find the result ready.
    if (t.seenFrame != frame_) {
        t.seenFrame = frame_;
        if (rose(animator.triggerCount("hit"), t.hits)) t.hitAt = time_;
        if (rose(animator.triggerCount("toStamp"), t.stamps)) t.stampAt = time_;
        if (rose(animator.triggerCount("toRack"), t.racks)) t.rackAt = time_;
        const bool open = animator.getBool("Open");
        if (open != t.open) {
            // A door reversed midway goes on from where it stands: opening from closed and turned
            // back after 0.225 s, smooth(0.5) gives 0.5, and closing starts there instead of
            // jumping to fully open.
            const float sinceChange = static_cast<float>(time_ - t.openChangedAt) / kDoorSeconds;
            const float reached = t.open ? t.openAtChange + (1.0f - t.openAtChange) * smooth(sinceChange)
                                         : t.openAtChange * (1.0f - smooth(sinceChange));
            t.openAtChange = std::clamp(reached, 0.0f, 1.0f);
            t.open = open;
            t.openChangedAt = time_;
        }
    }
    return t;
}

Motion MotionTracks::motion(Track& t, const engine::Animator& animator) const {
    Motion m;
    float drop = 0.0f;
    const float sinceHit = static_cast<float>(time_ - t.hitAt);
    // Half a sine wave: no drop at the start, the full 0.42 at 0.11 s, and back to zero at 0.22 s.
    if (sinceHit < kStrikeSeconds) drop += kStrikeDrop * std::sin(3.14159f * sinceHit / kStrikeSeconds);
    // After a stamp the drop holds at 0.8 until a later rack lets it ease back to zero.
    if (t.stampAt > t.rackAt)
        drop += kStampDrop * smooth(static_cast<float>(time_ - t.stampAt) / kStampSeconds);
    else if (t.rackAt > -1e8)
        drop += kStampDrop * (1.0f - smooth(static_cast<float>(time_ - t.rackAt) / kStampSeconds));
    float lift = -drop;
    // The absolute value makes each half wave an upward hop, about one every 0.29 s.
    if (animator.getBool("walk"))
        lift += kBobHeight * std::abs(std::sin(kBobRate * static_cast<float>(time_)));
    if (lift != 0.0f) m.offset = glm::translate(engine::Mat4(1.0f), engine::Vec3(0, lift, 0));

    const float sinceDoor = static_cast<float>(time_ - t.openChangedAt) / kDoorSeconds;
    const float open = t.open ? t.openAtChange + (1.0f - t.openAtChange) * smooth(sinceDoor)
                              : t.openAtChange * (1.0f - smooth(sinceDoor));
    m.partMotion = engine::Vec4(kDoorSlide * open, 0, 0, 0);
    return m;
}

Motion MotionTracks::motionOf(const engine::Node& node) {
    const engine::Node* n = &node;
    for (int depth = 0; n && depth < kSearchDepth; ++depth, n = n->parent())
        if (const engine::Animator* animator = n->object().getComponent<engine::Animator>())
            return motion(track(*animator), *animator);
    return {};
}

} // namespace front
