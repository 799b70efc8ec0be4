#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/Node.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- handle ----------------------------------------------------------------------------------------------

TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (auto* t = tweens_ ? tweens_->get(slot_, generation_) : nullptr) t->completion = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::onComplete(const Living& owner, std::function<void()> action) {
    if (auto* t = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        t->completion = std::move(action);
        t->hasOwner = true;
        t->ownerLife = owner.lifeId();
        t->ownerComponent = dynamic_cast<const Component*>(&owner);
    }
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* t = tweens_ ? tweens_->get(slot_, generation_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = tweens_ ? tweens_->get(slot_, generation_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setCurve(EaseCurve curve) {
    if (auto* t = tweens_ ? tweens_->get(slot_, generation_) : nullptr) t->curve = curve;
    return *this;
}

bool TweenHandle::active() const {
    return tweens_ && tweens_->get(slot_, generation_) != nullptr;
}

void TweenHandle::kill() {
    if (tweens_ && tweens_->get(slot_, generation_)) tweens_->release(slot_);
}

// ---- runner ----------------------------------------------------------------------------------------------

Tweens::Tween* Tweens::get(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Tween& t = slots_[slot];
    return t.live && t.generation == generation ? &t : nullptr;
}

TweenHandle Tweens::make(Kind kind, Node* node, float duration, Ease ease) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Tween& t = slots_[slot];
    const uint32_t generation = t.generation;
    t = Tween{};
    t.generation = generation;
    t.kind = kind;
    t.node = node;
    if (node) t.nodeLife = node->lifeId();
    t.created = world_.time();
    t.duration = std::max(0.0f, duration);
    t.ease = ease;
    t.live = true;
    order_.push_back({slot, generation});
    return TweenHandle(this, slot, generation);
}

void Tweens::release(uint32_t slot) {
    Tween& t = slots_[slot];
    t.live = false;
    t.completion = nullptr;
    if (++t.generation == 0) t.generation = 1;
    free_.push_back(slot);
}

TweenHandle Tweens::moveWorld(Node& node, Vec3 to, float duration, Ease ease) {
    TweenHandle h = make(Kind::WorldPosition, &node, duration, ease);
    slots_[order_.back().slot].to = to;
    return h;
}

TweenHandle Tweens::moveLocal(Node& node, Vec3 to, float duration, Ease ease) {
    TweenHandle h = make(Kind::LocalPosition, &node, duration, ease);
    slots_[order_.back().slot].to = to;
    return h;
}

TweenHandle Tweens::rotateLocal(Node& node, Vec3 eulerDegrees, float duration, Ease ease) {
    TweenHandle h = make(Kind::LocalRotation, &node, duration, ease);
    slots_[order_.back().slot].toQ = quatFromEulerDegrees(eulerDegrees);
    return h;
}

TweenHandle Tweens::scaleLocal(Node& node, Vec3 to, float duration, Ease ease) {
    TweenHandle h = make(Kind::LocalScale, &node, duration, ease);
    slots_[order_.back().slot].to = to;
    return h;
}

TweenHandle Tweens::scaleY(Node& node, float to, float duration, Ease ease) {
    TweenHandle h = make(Kind::ScaleY, &node, duration, ease);
    slots_[order_.back().slot].to = Vec3(0.0f, to, 0.0f);
    return h;
}

TweenHandle Tweens::jumpLocal(Node& node, Vec3 to, float height, int jumps, float duration, Ease ease) {
    TweenHandle h = make(Kind::LocalJump, &node, duration, ease);
    Tween& t = slots_[order_.back().slot];
    t.to = to;
    t.height = height;
    t.jumps = std::max(1, jumps);
    return h;
}

TweenHandle Tweens::delayedCall(const Living& owner, float delay, std::function<void()> action) {
    TweenHandle h = make(Kind::Call, nullptr, 0.0f, Ease::Linear);
    Tween& t = slots_[order_.back().slot];
    t.delay = std::max(0.0f, delay);
    t.hasOwner = true;
    t.ownerLife = owner.lifeId();
    t.ownerComponent = dynamic_cast<const Component*>(&owner);
    t.completion = std::move(action);
    return h;
}

void Tweens::killAll(const Node& node) {
    for (const Entry& e : order_)
        if (current(e) && slots_[e.slot].node == &node) release(e.slot);
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (const Entry& e : order_)
        n += current(e) ? 1 : 0;
    return n;
}

void Tweens::begin(Tween& t) {
    t.started = true;
    switch (t.kind) {
    case Kind::WorldPosition:
        t.fromV = t.node->position();
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        t.fromV = t.node->localPosition();
        break;
    case Kind::LocalRotation:
        t.fromQ = t.node->localRotation();
        break;
    case Kind::LocalScale:
    case Kind::ScaleY:
        t.fromV = t.node->localScale();
        break;
    case Kind::Call:
        break;
    }
}

void Tweens::apply(Tween& t, float e, float linear) {
    switch (t.kind) {
    case Kind::WorldPosition:
        t.node->setPosition(glm::mix(t.fromV, t.to, e));
        break;
    case Kind::LocalPosition:
        t.node->setLocalPosition(glm::mix(t.fromV, t.to, e));
        break;
    case Kind::LocalRotation:
        t.node->setLocalRotation(glm::slerp(t.fromQ, t.toQ, e));
        break;
    case Kind::LocalScale:
        t.node->setLocalScale(glm::mix(t.fromV, t.to, e));
        break;
    case Kind::ScaleY: {
        Vec3 s = t.node->localScale();
        s.y = t.fromV.y + (t.to.y - t.fromV.y) * e;
        t.node->setLocalScale(s);
        break;
    }
    case Kind::LocalJump: {
        // Each hop is a parabola of the linear time, peaking at `height` halfway through the hop.
        const float hops = linear * static_cast<float>(t.jumps);
        const float f = linear >= 1.0f ? 0.0f : hops - std::floor(hops);
        Vec3 p = glm::mix(t.fromV, t.to, e);
        p.y += t.height * 4.0f * f * (1.0f - f);
        t.node->setLocalPosition(p);
        break;
    }
    case Kind::Call:
        break;
    }
}

void Tweens::advance(double now) {
    finished_.clear();
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = order_[i];
        if (!current(entry)) continue;
        const uint32_t slot = entry.slot;
        Tween& t = slots_[slot];
        if (t.node && !LifeTable::alive(t.nodeLife)) {
            release(slot); // dies with its node: no completion
            continue;
        }
        const double start = t.created + t.delay;
        if (now + kTimeEpsilon < start) continue;
        if (!t.started) begin(t);
        const float linear =
            t.duration <= 0.0f ? 1.0f : static_cast<float>(std::clamp((now - start) / t.duration, 0.0, 1.0));
        const bool done = linear >= 1.0f || now + kTimeEpsilon >= start + t.duration;
        const float progress = done ? 1.0f : linear;
        const float eased =
            t.curve != EaseCurve::None ? evaluate(t.curve, progress) : evaluate(t.ease, progress);
        if (t.node) apply(t, done ? 1.0f : eased, progress);
        if (done) finished_.push_back(entry);
    }
    for (const Entry& entry : finished_) {
        if (!current(entry)) continue;
        const uint32_t slot = entry.slot;
        Tween& t = slots_[slot];
        std::function<void()> completion = std::move(t.completion);
        const bool ownerGone = t.hasOwner && !LifeTable::alive(t.ownerLife);
        const bool nodeGone = t.node && !LifeTable::alive(t.nodeLife);
        const Component* owner = t.hasOwner ? t.ownerComponent : nullptr;
        release(slot);
        if (!completion || ownerGone || nodeGone) continue;
        if (owner)
            ComponentFault::guard(*owner, "a tween's completion", completion);
        else
            completion();
    }
    std::erase_if(order_, [this](const Entry& e) { return !current(e); });
}

} // namespace engine
