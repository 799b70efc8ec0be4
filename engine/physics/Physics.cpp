#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>

namespace engine {

void Physics::step(float dt) {
    gather();
    integrate(dt);
    updateTriggers();
}

// Pairs each body with the box on its object once per step, so the passes below do no searching.
void Physics::gather() {
    boxes_.clear();
    bodies_.clear();
    world_.findAll(colliderBuffer_);
    for (BoxCollider* box : colliderBuffer_) {
        if (!box->enabled()) continue;
        bool listened = false;
        for (const auto& c : box->object().components())
            listened = listened || (c->isAlive() && c->wantsTriggerEvents());
        boxes_.push_back({box, &box->object(), nullptr, Vec3(0.0f), Vec3(0.0f), listened});
    }
    // A body's box is on its own object: look there, not through every box of the scene.
    const TypeInfo& boxType = typeInfoOf<BoxCollider>();
    world_.findAll(bodyBuffer_);
    for (Rigidbody* body : bodyBuffer_) {
        if (!body->enabled()) continue;
        const BoxCollider* own = nullptr;
        for (const auto& c : body->object().components())
            if (&c->typeInfo() == &boxType && c->isAlive() && c->enabled()) {
                own = static_cast<const BoxCollider*>(c.get());
                break;
            }
        bodies_.push_back({body, nullptr, own});
    }
    // Point each body at its entry in boxes_. Both lists are in creation order, so the search almost
    // always goes on from the last match.
    size_t next = 0;
    for (BodyEntry& entry : bodies_) {
        if (!entry.collider) continue;
        for (size_t n = 0; n < boxes_.size(); ++n) {
            const size_t i = (next + n) % boxes_.size();
            if (boxes_[i].collider != entry.collider) continue;
            entry.box = &boxes_[i];
            boxes_[i].body = entry.body;
            next = i + 1;
            break;
        }
    }
}

void Physics::integrate(float dt) {
    for (const BodyEntry& entry : bodies_) {
        Rigidbody* body = entry.body;
        if (body->isKinematic) continue;
        Node& node = body->node();
        const BoxCollider* box = entry.box ? entry.box->collider : nullptr;
        const float bottomOffset = box ? (box->size.y * 0.5f - box->center.y) * node.lossyScale().y : 0.0f;
        Vec3 v = body->velocity;
        if (body->useGravity) v.y -= kGravity * dt;
        Vec3 p = node.position() + v * dt;
        const bool onFloor = p.y - bottomOffset <= 0.0f;
        if (onFloor) {
            p.y = bottomOffset;
            v.y = 0.0f;
            const float keep = std::max(0.0f, 1.0f - body->friction * dt);
            v.x *= keep;
            v.z *= keep;
            if (lengthSquared(v) < kRestSpeed * kRestSpeed) v = Vec3(0.0f); // at rest, exactly
        }
        node.setPosition(p);
        body->velocity = v;
    }
}

static bool overlaps(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

void Physics::updateTriggers() {
    // Only pairs where someone listens are tested, and only their boxes need world bounds.
    bool anyListenedTrigger = false, anyListenedBody = false;
    for (const Box& b : boxes_) {
        anyListenedTrigger = anyListenedTrigger || (b.collider->isTrigger && b.listened);
        anyListenedBody = anyListenedBody || (b.body && b.listened);
    }
    for (Box& b : boxes_) {
        const bool asTrigger = b.collider->isTrigger && (b.listened || anyListenedBody);
        const bool asBody = b.body && (b.listened || anyListenedTrigger);
        if (asTrigger || asBody) b.collider->worldBounds(b.min, b.max);
    }
    std::vector<Contact>& now = current_;
    now.clear();
    for (const Box& trigger : boxes_) {
        if (!trigger.collider->isTrigger) continue;
        for (const BodyEntry& body : bodies_) {
            if (!body.box || body.box->object == trigger.object) continue;
            if (!trigger.listened && !body.box->listened) continue;
            if (!overlaps(trigger.min, trigger.max, body.box->min, body.box->max)) continue;
            now.push_back(
                {trigger.collider->lifeId(), body.box->object->lifeId(), trigger.collider, body.box->object});
        }
    }
    auto notify = [](SceneObject& receiver, SceneObject& other, bool enter) {
        for (const auto& c : receiver.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerExit(other);
        }
    };
    for (const Contact& c : now) {
        if (std::find(contacts_.begin(), contacts_.end(), c) != contacts_.end()) continue;
        if (!LifeTable::alive(c.trigger) || !LifeTable::alive(c.body)) continue;
        notify(c.triggerCollider->object(), *c.bodyObject, true);
        if (LifeTable::alive(c.trigger) && LifeTable::alive(c.body))
            notify(*c.bodyObject, c.triggerCollider->object(), true);
    }
    for (const Contact& c : contacts_) {
        if (std::find(now.begin(), now.end(), c) != now.end()) continue;
        // A destroyed object leaves without a word.
        if (!LifeTable::alive(c.trigger) || !LifeTable::alive(c.body)) continue;
        notify(c.triggerCollider->object(), *c.bodyObject, false);
        if (LifeTable::alive(c.trigger) && LifeTable::alive(c.body))
            notify(*c.bodyObject, c.triggerCollider->object(), false);
    }
    contacts_.swap(now);
}

SceneObject* Physics::raycast(const Ray& ray, float* distance) const {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BoxCollider* box : world_.findAll<BoxCollider>()) {
        if (box->isTrigger || !box->enabled()) continue;
        if (auto d = box->raycast(ray); d && *d < bestDistance) {
            bestDistance = *d;
            best = &box->object();
        }
    }
    if (distance && best) *distance = bestDistance;
    return best;
}

} // namespace engine
