#pragma once
// Tweens: a node's placement moved over time with an ease, plus delayed calls. A tween dies with its node
// (no completion fires for a destroyed node); a completion bound to an owner is skipped once the owner
// is gone. Tweens complete in the order they were made when they end on the same frame.
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

class Node;
class World;
class Tweens;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* tweens, uint32_t slot, uint32_t generation)
        : tweens_(tweens), slot_(slot), generation_(generation) {}

    TweenHandle& onComplete(std::function<void()> action);
    TweenHandle& onComplete(const Living& owner, std::function<void()> action);
    // An owner known to be a component, as most are, needs no asking what it is.
    TweenHandle& onComplete(const Component& owner, std::function<void()> action);
    // Once this tween ends, its node scales to `to` over `duration` with the default ease, under the same
    // terms as a completion bound to `owner`: the way back of a bounce, with no action to call.
    TweenHandle& thenScaleLocal(const Component& owner, Vec3 to, float duration);
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    TweenHandle& setCurve(EaseCurve curve); // a custom curve of normalised time, in place of the ease
    bool active() const;
    void kill();

private:
    Tweens* tweens_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    explicit Tweens(World& world) : world_(world) {}

    TweenHandle moveWorld(Node& node, Vec3 to, float duration, Ease ease = Ease::Default);
    TweenHandle moveLocal(Node& node, Vec3 to, float duration, Ease ease = Ease::Default);
    TweenHandle rotateLocal(Node& node, Vec3 eulerDegrees, float duration, Ease ease = Ease::Default);
    TweenHandle scaleLocal(Node& node, Vec3 to, float duration, Ease ease = Ease::Default);
    TweenHandle scaleY(Node& node, float to, float duration, Ease ease = Ease::Default);
    // Moves the local position to `to` while hopping `jumps` times, each arc `height` high.
    TweenHandle jumpLocal(Node& node, Vec3 to, float height, int jumps, float duration,
                          Ease ease = Ease::Default);
    TweenHandle delayedCall(const Living& owner, float delay, std::function<void()> action);
    TweenHandle delayedCall(const Component& owner, float delay, std::function<void()> action);

    void killAll(const Node& node);
    size_t activeCount() const;
    void advance(double now);

private:
    friend class TweenHandle;
    enum class Kind : uint8_t {
        WorldPosition,
        LocalPosition,
        LocalRotation,
        LocalScale,
        ScaleY,
        LocalJump,
        Call
    };
    // What a running tween reads every frame, kept densely in creation order so a frame walks them in a
    // row: one cache line each. A killed or finished one is marked dead and stays in the row, its bit
    // cleared, until enough have died that packing the living together pays for its copies.
    struct Motion {
        // Made for every tween: a constructor of its own keeps it from first being cleared to zeros.
        Motion() {}
        double start = 0.0; // creation time plus delay; the end is the start plus the duration
        Node* node = nullptr;
        LifeId nodeLife;
        Vec3 to{0.0f};
        Vec3 fromV{0.0f};
        float duration = 0.0f;
        uint32_t slot = 0;
        Kind kind = Kind::Call;
        Ease ease = Ease::Default;
        EaseCurve curve = EaseCurve::None;
        bool started = false;
        bool dead = false;
        bool plainScale = false; // see plainScale()
    };
    static_assert(sizeof(Motion) <= 64, "a running tween fills one cache line at most");
    // What a handle names, what only the end of a tween needs, and the shape of the rare rotations and
    // jumps; slots stay put while motions move.
    // A make, a handle's call and an end read only the first of its two lines; a completion, a rotation's
    // ends are in the second.
    struct alignas(64) Slot {
        uint32_t generation = 1;
        uint32_t motion = 0; // index into motions_ while live
        bool live = false;
        bool hasOwner = false;
        bool scalesBack = false;    // then scales its node to scaleBackTo over scaleBackDuration
        bool hasCompletion = false; // so that the end of a tween without one leaves its line alone
        float scaleBackDuration = 0.0f;
        LifeId ownerLife;
        const Component* ownerComponent = nullptr; // an owner that is a component, named if its action fails
        double created = 0.0;
        Vec3 scaleBackTo{0.0f};
        int jumps = 1;
        float height = 0.0f;
        std::function<void()> completion;
        Quat fromQ = identityRotation();
        Quat toQ = identityRotation();
    };
    static_assert(sizeof(Slot) == 128, "a slot fills two lines, its first all that every tween's life reads");

    Motion& make(Kind kind, Node* node, float duration, Ease ease);
    Motion& make(Kind kind, Node* node, LifeId nodeLife, float duration, Ease ease);
    static void bindOwner(Slot& s, const Living& owner, const Component* ownerComponent);
    static void setCompletion(Slot& s, std::function<void()> action);
    TweenHandle call(const Living& owner, const Component* ownerComponent, float delay,
                     std::function<void()> action);
    Slot* get(uint32_t slot, uint32_t generation);
    Motion& motionOf(const Slot& s) { return motions_[s.motion]; }
    void setDelay(const Slot& s, Motion& m, float seconds);
    static bool plainScale(const Motion& m);
    void begin(Motion& m);
    void stepPlainScale(Motion& m, double now);
    void apply(Motion& m, float progress, float linear);
    void markLiving(uint32_t index);
    void pack();
    void walk(double now);
    void step(Motion& m, double now);
    void finish(uint32_t slot, uint32_t generation);
    void release(uint32_t slot);
    TweenHandle handleOf(const Motion& m) { return TweenHandle(this, m.slot, slots_[m.slot].generation); }

    World& world_;
    std::vector<Motion> motions_; // live tweens in creation order, and dead ones not yet dropped
    size_t dead_ = 0;
    std::vector<uint64_t> living_; // a bit for each tween in the row, set while it lives
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };
    std::vector<Entry> finished_;
};

} // namespace engine
