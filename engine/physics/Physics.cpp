#include "engine/physics/Physics.h"

#include "engine/core/ComponentFault.h"
#include "engine/core/Ray.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace engine {

namespace {

template <class V> bool sameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

bool overlaps(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

// Without a branch on the sign, unlike glm::abs.
Vec3 magnitudes(Vec3 v) {
    return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// The largest component, or a NaN if any is one.
float largest(Vec3 v) {
    return std::max({v.x, v.y, v.z}) + 0.0f * ((v.x + v.y) + v.z);
}

bool hasNaN(Vec3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

uint64_t key(LifeId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}

bool contactBefore(const auto& a, const auto& b) {
    const uint64_t at = key(a.trigger), bt = key(b.trigger);
    return at != bt ? at < bt : key(a.body) < key(b.body);
}

} // namespace

void Physics::step(float dt) {
    gatherIfChanged();
    integrate(dt);
    updateTriggers();
}

// Only a change of the boxes, the bodies or the components that hear triggers changes the lists: most
// changes of the scene are of others (a customer's goods, the shop's signs). A box moved, resized or made
// a trigger, or a body made kinematic or loose, is taken in as such a change: rare, and then no step need
// read the boxes' and bodies' settings.
void Physics::gatherIfChanged() {
    if (world_.structureVersion() == seenStructure_ && BoxCollider::settingsVersion() == seenShapes_ &&
        Rigidbody::kindVersion() == seenKinds_)
        return;
    seenStructure_ = world_.structureVersion();
    const uint64_t boxes = world_.typeVersion(typeInfoOf<BoxCollider>());
    const uint64_t bodies = world_.typeVersion(typeInfoOf<Rigidbody>());
    const uint64_t hearers = world_.triggerHearersVersion();
    if (boxes == seenBoxes_ && bodies == seenBodies_ && hearers == seenHearers_ &&
        BoxCollider::settingsVersion() == seenShapes_ && Rigidbody::kindVersion() == seenKinds_)
        return;
    seenBoxes_ = boxes;
    seenBodies_ = bodies;
    seenHearers_ = hearers;
    seenShapes_ = BoxCollider::settingsVersion();
    seenKinds_ = Rigidbody::kindVersion();
    gather();
}

// Pairs each body with the box on its object, so the passes below do no searching.
void Physics::gather() {
    lastBoxes_.swap(boxes_);
    boxes_.clear();
    lastBodies_.swap(bodies_);
    bodies_.clear();
    world_.findAll(colliderBuffer_);
    for (BoxCollider* box : colliderBuffer_) {
        if (!box->enabled()) continue;
        boxes_.push_back({box, &box->object(), &box->node(), nullptr, -1, Vec3(0.0f), Vec3(0.0f), true,
                          box->object().componentsStamp()});
    }
    world_.findAll(bodyBuffer_);
    for (Rigidbody* body : bodyBuffer_) {
        if (!body->enabled()) continue;
        bodies_.push_back({body, nullptr, &body->node(), nullptr, {}, -1, body->object().componentsStamp()});
    }
    keepWhatWasSeen();
    // Point each body at its entry in boxes_. Both lists are in creation order, so the search almost
    // always goes on from the last match.
    size_t next = 0;
    for (size_t b = 0; b < bodies_.size(); ++b) {
        BodyEntry& entry = bodies_[b];
        if (!entry.collider) continue;
        for (size_t n = 0; n < boxes_.size(); ++n) {
            const size_t i = (next + n) % boxes_.size();
            if (boxes_[i].collider != entry.collider) continue;
            entry.box = &boxes_[i];
            boxes_[i].body = entry.body;
            boxes_[i].bodyIndex = static_cast<int>(b);
            next = i + 1;
            break;
        }
    }
    refreshListened();
    sortParticipants();
    listReachEntries();
    listLooseBodies();
}

// A body that was there before keeps what its last steps saw, and its box while none of its object's
// components changed: both lists are in creation order, so the search goes on from the last match, and a
// body not found (a new one) costs the rest of the old list.
// A kept record cannot mislead a body that took the place of a destroyed one: a new node's stamp is newer
// than every stamp seen before, and a room holds for whatever root body stands within it with a box of the
// same extent while the reach is the same. A kept box cannot either: no two objects share a stamp.
void Physics::keepWhatWasSeen() {
    size_t next = 0;
    for (BodyEntry& entry : bodies_) {
        const BodyEntry* before = nullptr;
        for (size_t k = next; k < lastBodies_.size(); ++k) {
            if (lastBodies_[k].body != entry.body) continue;
            before = &lastBodies_[k];
            next = k + 1;
            break;
        }
        const bool sameComponents = before && before->componentsStamp == entry.componentsStamp;
        entry.collider = sameComponents ? before->collider : ownBox(*entry.body);
        if (before && before->collider == entry.collider) {
            entry.settled = before->settled;
            entry.reachIndex = before->reachIndex; // into lastReach_ until listReachEntries
        }
    }
}

// A body's box is on its own object: look there, not through every box of the scene.
const BoxCollider* Physics::ownBox(const Rigidbody& body) {
    const TypeInfo& boxType = typeInfoOf<BoxCollider>();
    for (const auto& c : body.object().components())
        if (&c->typeInfo() == &boxType && c->isAlive() && c->enabled())
            return static_cast<const BoxCollider*>(c.get());
    return nullptr;
}

// Who takes part in the trigger passes follows from the structure alone, as listening is decided per
// type: every listened box, and a trigger nobody listens to only while some body is listened to.
void Physics::sortParticipants() {
    listenedBodies_.clear();
    otherBodies_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const Box* b = bodies_[i].box;
        if (b) (b->listened ? listenedBodies_ : otherBodies_).push_back(static_cast<int>(i));
    }
    triggers_.clear();
    listenedTriggers_.clear();
    otherTriggers_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& b = boxes_[i];
        if (!b.collider->isTrigger()) continue;
        if (!b.listened && listenedBodies_.empty()) continue;
        triggers_.push_back(static_cast<int>(i));
        (b.listened ? listenedTriggers_ : otherTriggers_).push_back(static_cast<int>(i));
    }
}

// The reach pass's own list: the bodies of otherBodies_, in the same order. A body kept from before keeps
// what its last test saw while its box has the same extent, all the test reads of the box.
void Physics::listReachEntries() {
    lastReach_.swap(reach_);
    reach_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& entry = bodies_[i];
        const int before = entry.reachIndex; // into lastReach_, as kept from the body's entry before
        entry.reachIndex = -1;
        if (!entry.box || entry.box->listened) continue;
        ReachEntry fresh;
        fresh.node = entry.node;
        const Vec3 c = magnitudes(entry.collider->center()), h = magnitudes(entry.collider->size() * 0.5f);
        fresh.extent = ((c.x + c.y) + c.z) + ((h.x + h.y) + h.z);
        fresh.body = static_cast<int>(i);
        entry.reachIndex = static_cast<int>(reach_.size());
        const ReachEntry* seen = before >= 0 ? &lastReach_[static_cast<size_t>(before)] : nullptr;
        if (seen && sameBits(seen->extent, fresh.extent)) {
            reach_.push_back(*seen);
            reach_.back().body = fresh.body;
        } else {
            reach_.push_back(fresh);
        }
    }
}

// After the reach changed, no answer kept is good, nor any room.
void Physics::forgetReachTests() {
    for (ReachEntry& r : reach_) {
        r.stamp = 0;
        r.moveRoom = -1.0f;
        r.scaleRoom = -1.0f;
    }
}

void Physics::listLooseBodies() {
    looseBodies_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (!bodies_[i].body->isKinematic()) looseBodies_.push_back(static_cast<int>(i));
}

// Only a trigger or a body takes part in a pair, so only theirs is looked up; a box seen before keeps its
// answer while none of its object's components changed.
void Physics::refreshListened() {
    size_t next = 0;
    for (Box& b : boxes_) {
        if (const Box* before = sameBoxBefore(b, next)) {
            b.listened = before->listened;
            continue;
        }
        b.listened = false;
        for (const auto& c : b.object->components())
            if (c->isAlive() && c->wantsTriggerEvents()) {
                b.listened = true;
                break;
            }
    }
}

// The same box on its object with the same components, in the boxes before the structure changed. Both
// lists are in creation order, so the search goes on from the last match.
const Physics::Box* Physics::sameBoxBefore(const Box& box, size_t& next) const {
    for (size_t k = next; k < lastBoxes_.size(); ++k) {
        const Box& old = lastBoxes_[k];
        if (old.collider != box.collider) continue;
        next = k + 1;
        return old.componentsStamp == box.componentsStamp ? &old : nullptr;
    }
    return nullptr;
}

// ---- bodies ----------------------------------------------------------------------------------------------

void Physics::integrate(float dt) {
    for (size_t k = 0; k < looseBodies_.size(); ++k) {
        if (k + kPrefetchAhead < looseBodies_.size())
            __builtin_prefetch(
                &bodies_[static_cast<size_t>(looseBodies_[k + kPrefetchAhead])].body->velocity);
        BodyEntry& entry = bodies_[static_cast<size_t>(looseBodies_[k])];
        if (unchangedSince(entry, dt)) continue;
        integrateBody(entry, dt);
    }
}

// The step of a body is a function of its velocity, its settings, its box and its node's placement: when
// the last step left all of them as they were and none has changed since, this one would too.
bool Physics::unchangedSince(const BodyEntry& entry, float dt) {
    const Settled& s = entry.settled;
    if (!s.valid) return false;
    const Rigidbody& body = *entry.body;
    const BoxCollider* box = entry.box ? entry.box->collider : nullptr;
    return s.stamp == body.node().placementStamp() && sameBits(s.velocity, body.velocity) && s.dt == dt &&
           sameBits(s.friction, body.friction) && s.useGravity == body.useGravity &&
           (!box || (sameBits(s.boxCenterY, box->center().y) && sameBits(s.boxSizeY, box->size().y)));
}

void Physics::integrateBody(BodyEntry& entry, float dt) {
    Rigidbody* body = entry.body;
    Node& node = body->node();
    const BoxCollider* box = entry.box ? entry.box->collider : nullptr;
    const Vec3 localBefore = node.localPosition();
    const Vec3 velocityBefore = body->velocity;

    const float bottomOffset = box ? (box->size().y * 0.5f - box->center().y) * node.lossyScale().y : 0.0f;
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

    Settled& s = entry.settled;
    s.valid = sameBits(localBefore, node.localPosition()) && sameBits(velocityBefore, body->velocity);
    if (!s.valid) return;
    s.stamp = node.placementStamp();
    s.velocity = body->velocity;
    s.dt = dt;
    s.friction = body->friction;
    s.useGravity = body->useGravity;
    s.boxCenterY = box ? box->center().y : 0.0f;
    s.boxSizeY = box ? box->size().y : 0.0f;
}

// ---- triggers --------------------------------------------------------------------------------------------

void Physics::updateTriggers() {
    // Nobody listens and nobody was told of a contact: there is no pair to find and no one to tell. The
    // bounds kept from before stay as they were; they are worked out again before a listener reads them.
    if (listenedTriggers_.empty() && listenedBodies_.empty() && contacts_.empty()) return;
    boundTriggers();
    boundBodies();
    findPairs();
    current_.clear();
    for (const Pair& pair : pairs_) {
        const Box& trigger = boxes_[static_cast<size_t>(pair.trigger)];
        const Box& body = *bodies_[static_cast<size_t>(pair.body)].box;
        current_.push_back(
            {trigger.collider->lifeId(), body.object->lifeId(), trigger.collider, body.object});
    }
    notifyChanges();
}

// A trigger nobody listens to matters only to listened bodies. The listened triggers' bounds together
// make the reach: a body that cannot touch it meets no listened trigger.
void Physics::boundTriggers() {
    const bool wasValid = reachValid_;
    const Vec3 wasMin = reachMin_, wasMax = reachMax_;
    reachValid_ = !listenedTriggers_.empty();
    reachMin_ = Vec3(std::numeric_limits<float>::max());
    reachMax_ = Vec3(std::numeric_limits<float>::lowest());
    for (int t : listenedTriggers_) {
        Box& b = boxes_[static_cast<size_t>(t)];
        b.collider->worldBounds(b.min, b.max);
        if (hasNaN(b.min) || hasNaN(b.max)) reachValid_ = false;
        reachMin_ = glm::min(reachMin_, b.min);
        reachMax_ = glm::max(reachMax_, b.max);
    }
    const Vec3 size = glm::max(glm::abs(reachMin_), glm::abs(reachMax_));
    reachSize_ = size.x + size.y + size.z;
    if (wasValid != reachValid_ || !sameBits(wasMin, reachMin_) || !sameBits(wasMax, reachMax_))
        forgetReachTests();
    for (int t : otherTriggers_) {
        Box& b = boxes_[static_cast<size_t>(t)];
        b.collider->worldBounds(b.min, b.max);
    }
}

// Which bodies take part this step, with their bounds, in the order of bodies_: a listened one always;
// another only while it might touch a listened trigger.
void Physics::boundBodies() {
    for (int i : listenedBodies_) {
        Box& b = *bodies_[static_cast<size_t>(i)].box;
        b.collider->worldBounds(b.min, b.max);
    }
    reachingBodies_.clear();
    if (!listenedTriggers_.empty()) findReachingBodies();
    allBodies_.clear();
    std::merge(listenedBodies_.begin(), listenedBodies_.end(), reachingBodies_.begin(), reachingBodies_.end(),
               std::back_inserter(allBodies_));
}

// The bodies nobody listens to that might touch a listened trigger, with their bounds.
void Physics::findReachingBodies() {
    ReachEntry* const entries = reach_.data(); // held here: the pass writes entries, which could alias it
    const size_t count = reach_.size();
    for (size_t k = 0; k < count; ++k) {
        // The nodes lie scattered in memory, and the reach test of each is short: asked for a few bodies
        // ahead, they arrive while the bodies before them are tested.
        if (k + kPrefetchAhead < count) entries[k + kPrefetchAhead].node->prefetchPlacement();
        ReachEntry& entry = entries[k];
        if (stillOutOfReach(entry)) continue;
        Box& box = *bodies_[static_cast<size_t>(entry.body)].box;
        box.collider->worldBounds(box.min, box.max);
        reachingBodies_.push_back(entry.body);
    }
}

// The answer of the reach test is kept until the body's placement, its box or the reach changes. A root
// body found out of reach also keeps how far it may move and grow from where it stood and still be out:
// a standing customer bounces, changing only its scale, and a walker moves a little each step, and
// neither needs a new test while it stays within that room. The room is asked first: it holds whatever
// the stamp says, and most bodies far away have moved or grown since the last step.
bool Physics::stillOutOfReach(ReachEntry& entry) const {
    const Node& node = *entry.node;
    if (entry.out && withinRoom(node, entry)) return true;
    const uint64_t stamp = node.placementStamp();
    if (entry.stamp == stamp) return entry.out;
    entry.stamp = stamp;
    testReach(entry);
    return entry.out;
}

// The same root, moved and grown no more than its room allows (a NaN is beyond any room). Axis by axis
// and without a branch: the bodies come in no order a predictor could learn.
bool Physics::withinRoom(const Node& node, const ReachEntry& entry) {
    if (node.parent()) return false;
    const Vec3 d = magnitudes(node.localPosition() - entry.position), s = magnitudes(node.localScale());
    const float move = entry.moveRoom, scale = entry.scaleRoom;
    return (int(d.x <= move) & int(d.y <= move) & int(d.z <= move) & int(s.x <= scale) & int(s.y <= scale) &
            int(s.z <= scale)) != 0;
}

// The full test, which can only err towards "it might reach": the box lies within a cube around its
// node's position of half side the largest scale magnitude times the extent, which no rotation exceeds,
// and it is out where that cube fits in the room at its position. A root body found out keeps half the
// room to spare for moving, as a walker does, and half for growing, as a bouncing customer does: moved by
// at most d along every axis, the cube's gap to the reach shrinks by at most d.
void Physics::testReach(ReachEntry& entry) const {
    const Node& node = *entry.node;
    Vec3 p, scale;
    if (!node.parent()) {
        p = node.localPosition();
        scale = node.localScale();
    } else {
        Quat rotation;
        node.worldPlacement(p, rotation, scale);
    }
    const float room = reachValid_ ? roomAt(p) : -1.0f;
    const float grown = largest(magnitudes(scale)) * entry.extent;
    entry.out = grown <= room;
    entry.position = p;
    entry.moveRoom = entry.scaleRoom = -1.0f; // none: every magnitude is at least zero
    if (!entry.out || node.parent()) return;
    const float spare = (room - grown) * 0.5f;
    entry.moveRoom = spare / kMoveMargin;
    entry.scaleRoom = (grown + spare) / entry.extent; // none needed for a box of no extent
}

// How large the cube around a body at this position may be and still leave it out of reach: the widest
// gap between the position and the reach, less margins far above the rounding in working out the exact
// bounds, the room and the cube; a move's own margin is kMoveMargin. Written so that a NaN anywhere gives
// no room.
float Physics::roomAt(Vec3 p) const {
    const float gap = std::max({p.x - reachMax_.x, reachMin_.x - p.x, p.y - reachMax_.y, reachMin_.y - p.y,
                                p.z - reachMax_.z, reachMin_.z - p.z});
    const Vec3 a = magnitudes(p);
    return (gap - 2e-3f - 2e-4f * (reachSize_ + ((a.x + a.y) + a.z))) / (1.0f + 2e-4f);
}

// The overlapping pairs in which someone listens, in the order of the boxes and then the bodies: a sweep
// along the floor axis on which the boxes spread most, so that only neighbours along it are tested.
void Physics::findPairs() {
    pairs_.clear();
    // With few listeners, testing each listened box against the other side costs less than sorting all.
    const size_t direct =
        listenedTriggers_.size() * allBodies_.size() + otherTriggers_.size() * listenedBodies_.size();
    if (direct <= kDirectTestsPerItem * (triggers_.size() + allBodies_.size())) {
        findPairsOfListeners();
        return;
    }
    // Items: a trigger is its index in boxes_, a body -1 minus its index in bodies_.
    sweep_ = triggers_;
    for (int b : allBodies_)
        sweep_.push_back(-1 - b);
    auto boxOf = [&](int item) -> const Box& {
        return item >= 0 ? boxes_[static_cast<size_t>(item)] : *bodies_[static_cast<size_t>(-1 - item)].box;
    };
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int item : sweep_) {
        const Box& b = boxOf(item);
        if (hasNaN(b.min) || hasNaN(b.max)) { // cannot be sorted; overlaps nothing, but test as always
            findPairsByTestingAll();
            return;
        }
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
    }
    const int axis = hi.z - lo.z > hi.x - lo.x ? 2 : 0;
    sortAlong(axis, boxOf);
    // Four lists of the boxes still reaching along the axis: triggers and bodies, listened to or not. An
    // item is tested against the other kind's listened list, and against the unlistened one only when
    // it is listened to itself, so a pile of boxes nobody listens to is never walked through.
    for (auto& list : reaching_)
        list.clear();
    for (const SweepItem& current : order_) {
        const bool trigger = current.item >= 0;
        const bool listened = boxOf(current.item).listened;
        auto scan = [&](std::vector<int>& list) {
            for (size_t k = 0; k < list.size();) {
                const int other = list[k];
                if (boxOf(other).max[axis] < current.start) { // ends before this and every later item starts
                    list[k] = list.back();
                    list.pop_back();
                    continue;
                }
                ++k;
                if (trigger)
                    testPair(current.item, -1 - other);
                else
                    testPair(other, -1 - current.item);
            }
        };
        const int others = trigger ? 2 : 0; // bodies at 2 and 3, triggers at 0 and 1; listened first
        scan(reaching_[others]);
        if (listened) scan(reaching_[others + 1]);
        reaching_[(trigger ? 0 : 2) + (listened ? 0 : 1)].push_back(current.item);
    }
    std::sort(pairs_.begin(), pairs_.end());
}

// The same items as in the last step are mostly in the same order still: an insertion sort of the last
// order costs little more than a pass over it.
template <class BoxOf> void Physics::sortAlong(int axis, BoxOf&& boxOf) {
    if (sweep_ != lastSweep_) {
        lastSweep_ = sweep_;
        order_.clear();
        for (int item : sweep_)
            order_.push_back({0.0f, item});
    }
    for (SweepItem& s : order_)
        s.start = boxOf(s.item).min[axis];
    for (size_t i = 1; i < order_.size(); ++i) {
        const SweepItem moving = order_[i];
        size_t j = i;
        for (; j > 0 && moving.start < order_[j - 1].start; --j)
            order_[j] = order_[j - 1];
        order_[j] = moving;
    }
}

// Each trigger against the bodies it could matter to: every body when it is listened to, else only the
// listened ones. The pairs come out in the order of the boxes and then the bodies.
void Physics::findPairsOfListeners() {
    for (int t : triggers_) {
        for (int b : boxes_[static_cast<size_t>(t)].listened ? allBodies_ : listenedBodies_)
            testPair(t, b);
    }
}

void Physics::findPairsByTestingAll() {
    for (int t : triggers_)
        for (int b : allBodies_)
            testPair(t, b);
}

void Physics::testPair(int triggerIndex, int bodyIndex) {
    const Box& trigger = boxes_[static_cast<size_t>(triggerIndex)];
    const Box& body = *bodies_[static_cast<size_t>(bodyIndex)].box;
    if (body.object == trigger.object) return;
    if (!trigger.listened && !body.listened) return;
    if (!overlaps(trigger.min, trigger.max, body.min, body.max)) return;
    pairs_.push_back({triggerIndex, bodyIndex});
}

// Enters in the order the pairs were found, then exits in the order they had been found.
void Physics::notifyChanges() {
    auto notify = [](SceneObject& receiver, SceneObject& other, bool enter) {
        for (const auto& c : receiver.components()) {
            if (!c->wantsTriggerEvents() || !c->isActiveAndEnabled()) continue;
            if (enter)
                ComponentFault::guard(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
            else
                ComponentFault::guard(*c, "onTriggerExit", [&] { c->onTriggerExit(other); });
        }
    };
    if (current_ == contacts_) return; // the same contacts: no one enters or leaves
    known_ = contacts_;
    std::sort(known_.begin(), known_.end(),
              [](const Contact& a, const Contact& b) { return contactBefore(a, b); });
    auto knownBefore = [&](const Contact& c) {
        return std::binary_search(known_.begin(), known_.end(), c,
                                  [](const Contact& a, const Contact& b) { return contactBefore(a, b); });
    };
    std::vector<Contact>& now = current_;
    for (const Contact& c : now) {
        if (knownBefore(c)) continue;
        if (!LifeTable::alive(c.trigger) || !LifeTable::alive(c.body)) continue;
        notify(c.triggerCollider->object(), *c.bodyObject, true);
        if (LifeTable::alive(c.trigger) && LifeTable::alive(c.body))
            notify(*c.bodyObject, c.triggerCollider->object(), true);
    }
    known_ = now;
    std::sort(known_.begin(), known_.end(),
              [](const Contact& a, const Contact& b) { return contactBefore(a, b); });
    for (const Contact& c : contacts_) {
        if (knownBefore(c)) continue;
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
        if (box->isTrigger() || !box->enabled()) continue;
        if (auto d = box->raycast(ray); d && *d < bestDistance) {
            bestDistance = *d;
            best = &box->object();
        }
    }
    if (distance && best) *distance = bestDistance;
    return best;
}

} // namespace engine
