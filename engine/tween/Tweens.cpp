#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentFault.h"
#include "engine/core/Node.h"
#include "engine/core/TimeEpsilon.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.inl"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

// ---- handle ----------------------------------------------------------------------------------------------

TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr)
        Tweens::setCompletion(*s, std::move(action));
    return *this;
}

TweenHandle& TweenHandle::onComplete(const Living& owner, std::function<void()> action) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        Tweens::setCompletion(*s, std::move(action));
        Tweens::bindOwner(*s, owner, dynamic_cast<const Component*>(&owner));
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(const Component& owner, std::function<void()> action) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        Tweens::setCompletion(*s, std::move(action));
        Tweens::bindOwner(*s, owner, &owner);
    }
    return *this;
}

TweenHandle& TweenHandle::thenScaleLocal(const Component& owner, Vec3 to, float duration) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        s->scalesBack = true;
        s->scaleBackTo = to;
        s->scaleBackDuration = duration;
        Tweens::bindOwner(*s, owner, &owner);
    }
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr)
        tweens_->setDelay(*s, tweens_->motionOf(*s), seconds);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        Tweens::Motion& m = tweens_->motionOf(*s);
        m.ease = ease;
        m.plainScale = Tweens::plainScale(m);
    }
    return *this;
}

TweenHandle& TweenHandle::setCurve(EaseCurve curve) {
    if (auto* s = tweens_ ? tweens_->get(slot_, generation_) : nullptr) {
        Tweens::Motion& m = tweens_->motionOf(*s);
        m.curve = curve;
        m.plainScale = Tweens::plainScale(m);
    }
    return *this;
}

bool TweenHandle::active() const {
    return tweens_ && tweens_->get(slot_, generation_) != nullptr;
}

void TweenHandle::kill() {
    if (tweens_ && tweens_->get(slot_, generation_)) tweens_->release(slot_);
}

// ---- runner ----------------------------------------------------------------------------------------------

Tweens::Slot* Tweens::get(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Slot& s = slots_[slot];
    return s.live && s.generation == generation ? &s : nullptr;
}

Tweens::Motion& Tweens::make(Kind kind, Node* node, float duration, Ease ease) {
    return make(kind, node, node ? node->lifeId() : LifeId{}, duration, ease);
}

Tweens::Motion& Tweens::make(Kind kind, Node* node, LifeId nodeLife, float duration, Ease ease) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.live = true;
    s.hasOwner = false;
    s.ownerLife = LifeId{};
    s.ownerComponent = nullptr;
    s.scalesBack = false;
    s.created = world_.time();
    s.motion = static_cast<uint32_t>(motions_.size());
    markLiving(s.motion);
    Motion& m = motions_.emplace_back();
    m.kind = kind;
    m.slot = slot;
    m.node = node;
    m.nodeLife = nodeLife;
    m.duration = std::max(0.0f, duration);
    m.ease = ease;
    setDelay(s, m, 0.0f);
    return m;
}

void Tweens::markLiving(uint32_t index) {
    if (index / 64 >= living_.size()) living_.push_back(0);
    living_[index / 64] |= uint64_t{1} << (index % 64);
}

void Tweens::setDelay(const Slot& s, Motion& m, float seconds) {
    m.start = s.created + std::max(0.0f, seconds);
}

void Tweens::release(uint32_t slot) {
    Slot& s = slots_[slot];
    s.live = false;
    if (s.hasCompletion) {
        s.completion = nullptr;
        s.hasCompletion = false;
    }
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(slot);
    motions_[s.motion].dead = true;
    living_[s.motion / 64] &= ~(uint64_t{1} << (s.motion % 64));
    ++dead_;
}

TweenHandle Tweens::moveWorld(Node& node, Vec3 to, float duration, Ease ease) {
    Motion& m = make(Kind::WorldPosition, &node, duration, ease);
    m.to = to;
    return handleOf(m);
}

TweenHandle Tweens::moveLocal(Node& node, Vec3 to, float duration, Ease ease) {
    Motion& m = make(Kind::LocalPosition, &node, duration, ease);
    m.to = to;
    return handleOf(m);
}

TweenHandle Tweens::rotateLocal(Node& node, Vec3 eulerDegrees, float duration, Ease ease) {
    Motion& m = make(Kind::LocalRotation, &node, duration, ease);
    slots_[m.slot].toQ = quatFromEulerDegrees(eulerDegrees);
    return handleOf(m);
}

TweenHandle Tweens::scaleLocal(Node& node, Vec3 to, float duration, Ease ease) {
    Motion& m = make(Kind::LocalScale, &node, duration, ease);
    m.to = to;
    return handleOf(m);
}

TweenHandle Tweens::scaleY(Node& node, float to, float duration, Ease ease) {
    Motion& m = make(Kind::ScaleY, &node, duration, ease);
    m.to = Vec3(0.0f, to, 0.0f);
    return handleOf(m);
}

TweenHandle Tweens::jumpLocal(Node& node, Vec3 to, float height, int jumps, float duration, Ease ease) {
    Motion& m = make(Kind::LocalJump, &node, duration, ease);
    m.to = to;
    Slot& s = slots_[m.slot];
    s.height = height;
    s.jumps = std::max(1, jumps);
    return handleOf(m);
}

TweenHandle Tweens::delayedCall(const Living& owner, float delay, std::function<void()> action) {
    return call(owner, dynamic_cast<const Component*>(&owner), delay, std::move(action));
}

TweenHandle Tweens::delayedCall(const Component& owner, float delay, std::function<void()> action) {
    return call(owner, &owner, delay, std::move(action));
}

TweenHandle Tweens::call(const Living& owner, const Component* ownerComponent, float delay,
                         std::function<void()> action) {
    Motion& m = make(Kind::Call, nullptr, 0.0f, Ease::Linear);
    Slot& s = slots_[m.slot];
    setDelay(s, m, delay);
    bindOwner(s, owner, ownerComponent);
    setCompletion(s, std::move(action));
    return handleOf(m);
}

void Tweens::setCompletion(Slot& s, std::function<void()> action) {
    s.completion = std::move(action);
    s.hasCompletion = true;
}

void Tweens::bindOwner(Slot& s, const Living& owner, const Component* ownerComponent) {
    s.hasOwner = true;
    s.ownerLife = owner.lifeId();
    s.ownerComponent = ownerComponent;
}

void Tweens::killAll(const Node& node) {
    for (size_t i = 0; i < motions_.size(); ++i)
        if (!motions_[i].dead && motions_[i].node == &node) release(motions_[i].slot);
}

size_t Tweens::activeCount() const {
    return motions_.size() - dead_;
}

// A scale with the default soft deceleration and a length: what a crowd's bounces are, so it has a walk of
// its own with nothing to choose on the way. Known once the tween has begun and while its ease is kept.
bool Tweens::plainScale(const Motion& m) {
    return m.started && (m.kind == Kind::LocalScale || m.kind == Kind::ScaleY) &&
           m.curve == EaseCurve::None && (m.ease == Ease::Default || m.ease == Ease::OutQuad) &&
           m.duration > 0.0f;
}

void Tweens::begin(Motion& m) {
    m.started = true;
    m.plainScale = plainScale(m);
    switch (m.kind) {
    case Kind::WorldPosition:
        m.fromV = m.node->position();
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        m.fromV = m.node->localPosition();
        break;
    case Kind::LocalRotation:
        slots_[m.slot].fromQ = m.node->localRotation();
        break;
    case Kind::LocalScale:
    case Kind::ScaleY:
        m.fromV = m.node->localScale();
        break;
    case Kind::Call:
        break;
    }
}

// Inlined into the frame's loop: one call per tween and frame was a fair share of a tween's cost.
[[gnu::always_inline]] inline void Tweens::apply(Motion& m, float e, float linear) {
    switch (m.kind) {
    case Kind::WorldPosition:
        m.node->setPosition(glm::mix(m.fromV, m.to, e));
        break;
    case Kind::LocalPosition:
        m.node->setLocalPosition(glm::mix(m.fromV, m.to, e));
        break;
    case Kind::LocalRotation: {
        const Slot& s = slots_[m.slot];
        m.node->setLocalRotation(glm::slerp(s.fromQ, s.toQ, e));
        break;
    }
    case Kind::LocalScale:
        m.node->setLocalScale(glm::mix(m.fromV, m.to, e));
        break;
    case Kind::ScaleY:
        m.node->setLocalScaleY(m.fromV.y + (m.to.y - m.fromV.y) * e);
        break;
    case Kind::LocalJump: {
        // Each hop is a parabola of the linear time, peaking at `height` halfway through the hop.
        const Slot& s = slots_[m.slot];
        const float hops = linear * static_cast<float>(s.jumps);
        const float f = linear >= 1.0f ? 0.0f : hops - std::floor(hops);
        Vec3 p = glm::mix(m.fromV, m.to, e);
        p.y += s.height * 4.0f * f * (1.0f - f);
        m.node->setLocalPosition(p);
        break;
    }
    case Kind::Call:
        break;
    }
}

// One frame of one living tween: its node moved, or its end noted for the completions after the walk.
[[gnu::always_inline]] inline void Tweens::step(Motion& m, double now) {
    if (m.node && !LifeTable::alive(m.nodeLife)) {
        release(m.slot); // dies with its node: no completion
        return;
    }
    if (now + kTimeEpsilon < m.start) return;
    if (!m.started) begin(m);
    const float linear =
        m.duration <= 0.0f ? 1.0f : static_cast<float>(std::clamp((now - m.start) / m.duration, 0.0, 1.0));
    const bool done = linear >= 1.0f || now + kTimeEpsilon >= m.start + m.duration;
    if (done) {
        if (m.node) apply(m, 1.0f, 1.0f);
        finished_.push_back({m.slot, slots_[m.slot].generation});
        return;
    }
    const float eased = m.curve != EaseCurve::None ? ease::at(m.curve, linear) : ease::at(m.ease, linear);
    if (m.node) apply(m, eased, linear);
}

// The same frame as step() gives a plain scale, with what is known of it taken as known.
[[gnu::always_inline]] inline void Tweens::stepPlainScale(Motion& m, double now) {
    if (!LifeTable::alive(m.nodeLife)) {
        release(m.slot);
        return;
    }
    if (now + kTimeEpsilon < m.start) return;
    const float linear = static_cast<float>(std::clamp((now - m.start) / m.duration, 0.0, 1.0));
    const bool done = linear >= 1.0f || now + kTimeEpsilon >= m.start + m.duration;
    const float eased = done ? 1.0f : ease::at(Ease::OutQuad, linear);
    if (m.kind == Kind::ScaleY)
        m.node->setLocalScaleY(m.fromV.y + (m.to.y - m.fromV.y) * eased);
    else
        m.node->setLocalScale(glm::mix(m.fromV, m.to, eased));
    if (done) finished_.push_back({m.slot, slots_[m.slot].generation});
}

// Moves the living to the front of the row, keeping their order, and drops the dead.
void Tweens::pack() {
    const size_t count = motions_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (motions_[i].dead) continue;
        if (kept != i) {
            motions_[kept] = motions_[i];
            slots_[motions_[kept].slot].motion = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    motions_.resize(kept);
    dead_ = 0;
    living_.assign((kept + 63) / 64, ~uint64_t{0});
    if (kept % 64 != 0) living_.back() = (uint64_t{1} << (kept % 64)) - 1;
}

// Walks the living tweens in their order, found by their bits: a dead one costs neither a read of its line
// nor a guess at a jump.
void Tweens::walk(double now) {
    const size_t words = living_.size();
    for (size_t w = 0; w < words; ++w) {
        for (uint64_t bits = living_[w]; bits != 0; bits &= bits - 1) {
            Motion& m = motions_[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
            if (m.plainScale)
                stepPlainScale(m, now);
            else
                step(m, now);
        }
    }
}

// Tweens made while this runs (by a completion) start moving on the next frame. The living are packed
// once the dead outnumber them: a frame then has fewer dead slots to keep than living to copy.
void Tweens::advance(double now) {
    finished_.clear();
    if (dead_ * 2 > motions_.size()) pack();
    walk(now);
    for (const Entry& entry : finished_)
        finish(entry.slot, entry.generation);
}

// A tween that reached its end: released first, then the scale it hands on to starts and its completion
// runs, unless its owner or node is gone (or an earlier completion of the frame killed it).
void Tweens::finish(uint32_t slot, uint32_t generation) {
    Slot* s = get(slot, generation);
    if (!s) return;
    std::function<void()> completion;
    if (s->hasCompletion) completion = std::move(s->completion);
    const Motion& m = motionOf(*s);
    const bool ownerGone = s->hasOwner && !LifeTable::alive(s->ownerLife);
    const bool nodeGone = m.node && !LifeTable::alive(m.nodeLife);
    const Component* owner = s->hasOwner ? s->ownerComponent : nullptr;
    Node* node = m.node;
    const LifeId nodeLife = m.nodeLife;
    const bool scalesBack = s->scalesBack;
    const Vec3 scaleBackTo = s->scaleBackTo;
    const float scaleBackDuration = s->scaleBackDuration;
    release(slot);
    if (ownerGone || nodeGone) return;
    // The node lives on, under the life it had: asking it again would be a read of its object.
    if (scalesBack && node)
        make(Kind::LocalScale, node, nodeLife, scaleBackDuration, Ease::Default).to = scaleBackTo;
    if (!completion) return;
    if (owner)
        ComponentFault::guard(*owner, "a tween's completion", completion);
    else
        completion();
}

} // namespace engine
