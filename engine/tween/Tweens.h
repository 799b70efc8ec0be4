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
    struct Tween {
        Kind kind = Kind::Call;
        Node* node = nullptr;
        LifeId nodeLife;
        bool hasOwner = false;
        LifeId ownerLife;
        const Component* ownerComponent = nullptr; // an owner that is a component, named if its action fails
        Vec3 to{0.0f};
        Vec3 fromV{0.0f};
        Quat fromQ = identityRotation();
        Quat toQ = identityRotation();
        float height = 0.0f;
        int jumps = 1;
        double created = 0.0;
        float delay = 0.0f;
        float duration = 0.0f;
        Ease ease = Ease::Default;
        EaseCurve curve = EaseCurve::None;
        bool started = false;
        bool live = false;
        uint32_t generation = 1;
        std::function<void()> completion;
    };

    TweenHandle make(Kind kind, Node* node, float duration, Ease ease);
    Tween* get(uint32_t slot, uint32_t generation);
    void begin(Tween& t);
    void apply(Tween& t, float progress, float linear);
    void release(uint32_t slot);

    World& world_;
    std::vector<Tween> slots_;
    std::vector<uint32_t> free_;
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };
    bool current(const Entry& e) const {
        return slots_[e.slot].live && slots_[e.slot].generation == e.generation;
    }
    std::vector<Entry> order_; // tweens in creation order
    std::vector<Entry> finished_;
};

} // namespace engine
