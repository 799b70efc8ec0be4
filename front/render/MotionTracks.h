#pragma once
// MotionTracks: an animator's triggers and bools shown as short drawn motions (a hammer strikes on "hit",
// a press stamps on "toStamp" and goes back on "toRack", a door's leaves part while "Open", a walker bobs
// while "walk"). Only drawn: the renderer keeps what it needs here, keyed by the animator's life id, and
// never writes to the scene. Times are the scene's, so a replay looks the same.
#include "engine/core/Life.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <unordered_map>

namespace engine {
class Animator;
class Node;
} // namespace engine

namespace front {

struct Motion {
    engine::Mat4 offset{1.0f};     // applied in the object's own space, before its mesh
    engine::Vec4 partMotion{0.0f}; // moves the parts of a mesh that follow it
};

class MotionTracks {
public:
    // Once per frame, before the motions are asked for.
    void beginFrame(double time);
    // The motion of an object drawn at `node`: from the nearest animator on it or above it.
    Motion motionOf(const engine::Node& node);
    // Forgets animators not looked at last frame.
    void endFrame();

private:
    struct Track {
        int hits = 0, stamps = 0, racks = 0;
        double hitAt = -1e9, stampAt = -1e9, rackAt = -1e9;
        bool open = false;
        double openChangedAt = -1e9;
        float openAtChange = 0.0f;
        uint64_t seenFrame = 0;
    };
    Track& track(const engine::Animator& animator);
    Motion motion(Track& track, const engine::Animator& animator) const;

    std::unordered_map<uint64_t, Track> tracks_;
    double time_ = 0.0;
    uint64_t frame_ = 0;
};

} // namespace front
