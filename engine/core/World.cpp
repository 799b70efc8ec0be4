/*
 * Owns the scene's objects and components and drives them through creation, start, updates and
 * destruction. An attached component gets onCreate at once, or when the outermost batch ends, and
 * then waits in mayStart_ until a step starts it and joins it to the update lists. Destroying runs
 * the hooks and marks things dead straight away, but their memory is freed later, in
 * finishDestroys at the end of the step, so the raw pointers in the lists hold through the frame.
 * The object, type and update lists stay in rising creation order, which lets the dead be found by
 * binary search.
 */
#include "engine/core/World.h"

#include "engine/core/ComponentFault.h"
#include "engine/core/Spawner.h"
#include "engine/core/TimeEpsilon.h"

#include <algorithm>

namespace engine {

World::World(double fixedStep, Scene& self) : scene_(self), fixedStep_(fixedStep) {}

World::~World() {
    // Everything dies with the world, so that no reference outlives it; routines go before their owners.
    routines_.clear();
    // Lives are ended without onDisable or onDestroy being called from here.
    for (auto& o : objects_) {
        for (auto& c : o->components_)
            c->kill();
        o->kill();
    }
}

// ---- objects ---------------------------------------------------------------------------------------------

SceneObject& World::keep(std::unique_ptr<SceneObject> object) {
    // Numbers only rise and the object is appended, so objects_ is sorted by creation order
    // without sorting. freeDeadObjects searches it on that ground.
    object->creationOrder_ = ++lastObjectOrder_;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

SceneObject& World::createObject(std::string name, Node* parent) {
    SceneObject& o = keep(std::make_unique<SceneObject>(*this, std::move(name)));
    if (parent) {
        // A child of a template is a template too, and so starts inactive. The flag is set
        // directly, without refreshActive, because a new object has no components to tell.
        o.isTemplate_ = parent->object().isTemplate_;
        o.node_.parent_ = parent;
        parent->children_.push_back(&o.node_);
        o.activeInHierarchy_ = !o.isTemplate_ && parent->object().activeInHierarchy_;
    } else {
        roots_.push_back(&o);
        o.activeInHierarchy_ = true;
    }
    return o;
}

SceneObject& World::createTemplate(std::string path) {
    // The name is the last part of the path: "Shop/Counter1" gives "Counter1". Without a slash,
    // find_last_of returns npos, which plus one wraps to 0, and the whole path is the name.
    SceneObject& o = keep(std::make_unique<SceneObject>(*this, path.substr(path.find_last_of('/') + 1)));
    o.isTemplate_ = true;
    o.activeInHierarchy_ = false;
    templates_[path] = &o;
    return o;
}

SceneObject* World::templateAt(std::string_view path) const {
    auto it = templates_.find(std::string(path));
    // A destroyed template keeps its entry until freeDeadObjects clears it, so the life check is
    // needed for the time between.
    return it == templates_.end() || !it->second->isAlive() ? nullptr : it->second;
}

// Goes down one level for each part of the path: "Shop/Counter1" looks for "Shop" among the roots,
// then for "Counter1" among its children. The first living match on a level is taken with no way
// back, so a second "Shop" is not tried when the first lacks the child. Inactive objects are found
// as well, and an empty path gives null.
SceneObject* World::find(std::string_view path) const {
    const Node::Children* level = nullptr;
    SceneObject* current = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        current = nullptr;
        if (!level) {
            for (SceneObject* r : roots_)
                if (r->isAlive() && r->name() == part) {
                    current = r;
                    break;
                }
        } else {
            for (Node* n : *level)
                if (n->object().isAlive() && n->object().name() == part) {
                    current = &n->object();
                    break;
                }
        }
        if (!current) return nullptr;
        level = &current->node().children();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

// With several objects of one tag, the one created first wins, as objects_ is in creation order.
// Hidden objects and templates are passed over.
SceneObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->isAlive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void World::reparented(SceneObject& object) {
    // Templates stand outside the scene, so they stay out of roots_ even when they have no parent.
    if (object.isTemplate_) return;
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    const bool isRoot = object.node_.parent() == nullptr;
    if (isRoot && it == roots_.end()) roots_.push_back(&object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void World::collectTree(SceneObject& root, PooledVector<SceneObject*>& out) {
    out.push_back(&root);
    for (Node* c : root.node().children())
        collectTree(c->object(), out);
}

// ---- components ------------------------------------------------------------------------------------------

Component& World::attach(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    c.node_ = &object.node();
    c.world_ = this;
    c.scene_ = &scene_;
    c.settleActiveAndEnabled();
    object.components_.push_back(std::move(component));
    object.componentsChanged();
    // A component of a template stops here: it keeps a creation order of 0, gets no hooks and is
    // in no list. The destroy paths read that 0 as nothing to sweep.
    if (object.isTemplate_) return c;
    structureChanged(c);
    c.creationOrder_ = ++lastCreationOrder_;
    // The order number was given just above, so appending keeps the list of this type sorted, as
    // dropDead needs.
    byType_[&c.typeInfo()].push_back(&c);
    if (batchDepth_ > 0)
        batch_.push_back(&c);
    else
        runCreate(c);
    return c;
}

void World::beginBatch() {
    ++batchDepth_;
}

void World::endBatch() {
    if (--batchDepth_ > 0) return;
    PooledVector<Component*> created;
    // The batch is emptied before the first hook runs, so an onCreate may open a batch of its own.
    // What it attaches outside one is created at once, since the depth is already 0.
    created.swap(batch_);
    for (Component* c : created)
        if (c->isAlive()) runCreate(*c);
}

void World::abandonBatch() {
    batchDepth_ = 0;
    batch_.clear();
}

void World::runCreate(Component& c) {
    // Set before the hook, so that activeChanged does not ignore a change of the object's active
    // state made inside onCreate. If that change already ran onEnable, enabledHookOn_ keeps the
    // check below from running it again.
    c.created_ = true;
    ComponentFault::guard(c, "onCreate", [&] { c.onCreate(); });
    if (c.isActiveAndEnabled() && !c.enabledHookOn_) {
        c.enabledHookOn_ = true;
        ComponentFault::guard(c, "onEnable", [&] { c.onEnable(); });
    }
    // The number is taken after the hooks, so components created inside them have lower numbers
    // and start before this one.
    c.waitingOrder_ = ++lastWaitingOrder_;
    mayStart(c);
}

void World::componentEnabled(Component& c) {
    if (c.created_) mayStart(c);
}

// Keeps onEnable and onDisable in pairs: enabledHookOn_ records that onEnable was called, and
// onDisable is called only while it is set. A component not yet created gets no hook here, as
// runCreate looks at its state later.
void World::activeChanged(Component& c, bool nowActive) {
    structureChanged(c);
    if (!c.created_ || !c.isAlive()) return;
    if (nowActive) mayStart(c);
    if (nowActive && c.enabled_ && !c.enabledHookOn_) {
        c.enabledHookOn_ = true;
        ComponentFault::guard(c, "onEnable", [&] { c.onEnable(); });
    } else if (!nowActive) {
        if (c.enabledHookOn_) {
            c.enabledHookOn_ = false;
            ComponentFault::guard(c, "onDisable", [&] { c.onDisable(); });
        }
        routines_.stopAll(c); // a routine ends when its object is deactivated
    }
}

// ---- spawning --------------------------------------------------------------------------------------------

SceneObject& World::spawn(const SceneObject& original) {
    return spawn(original, original.node().position(), original.node().rotation());
}

SceneObject& World::spawn(const SceneObject& original, Vec3 position, Quat rotation) {
    return Spawner(*this).spawn(original, position, rotation);
}

SceneObject& World::spawn(const SceneObject& original, Node& parent, bool keepWorld) {
    return Spawner(*this).spawn(original, parent, keepWorld);
}

// ---- destroying ------------------------------------------------------------------------------------------

void World::destroy(SceneObject& object, double delay) {
    if (!object.isAlive()) return;
    if (delay > 0.0) {
        // The due time is on the world's clock: at time 10 a delay of 2 is due at 12. The entry
        // holds a Ref, so the object may be destroyed earlier by other means.
        delayedDestroys_.push_back({time_ + delay, Ref<SceneObject>(object)});
        nextDelayedDue_ = std::min(nextDelayedDue_, time_ + delay);
        return;
    }
    // Only the top of the tree is taken from its parent. The dead objects below keep their links
    // to each other until their memory goes.
    kill(object);
    object.node_.detachFromParent();
    std::erase(roots_, &object);
}

void World::destroy(Component& component) {
    if (!component.isAlive()) return;
    if (component.created_) {
        if (component.enabledHookOn_) {
            component.enabledHookOn_ = false;
            ComponentFault::guard(component, "onDisable", [&] { component.onDisable(); });
        }
        ComponentFault::guard(component, "onDestroy", [&] { component.onDestroy(); });
    }
    routines_.stopAll(component);
    if (component.creationOrder_ != 0) deadComponents_.push_back(&component);
    component.kill();
    component.activeAndEnabled_ = false;
    component.object_->componentsChanged();
    thinnedObjects_.push_back(component.object_);
    structureChanged(component);
}

void World::kill(SceneObject& object) {
    PooledVector<SceneObject*> tree;
    collectTree(object, tree);
    // The hooks run for the whole tree before anything in it is marked dead by the second loop, so
    // an onDestroy can still reach the other objects of the tree alive.
    for (SceneObject* o : tree) {
        if (o->isTemplate_) continue;
        // By index: a destroy hook may add components.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->isAlive() || !c->created_) continue;
            if (c->enabledHookOn_) {
                c->enabledHookOn_ = false;
                ComponentFault::guard(*c, "onDisable", [c] { c->onDisable(); });
            }
            ComponentFault::guard(*c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->components_) {
            routines_.stopAll(*c);
            // A component destroyed on its own earlier, perhaps by one of the hooks above, is
            // already in deadComponents_. The life check keeps it from being listed twice.
            if (c->isAlive() && c->creationOrder_ != 0) deadComponents_.push_back(c.get());
            c->kill();
            c->activeAndEnabled_ = false;
            structureChanged(*c);
        }
        o->activeInHierarchy_ = false;
        o->componentsChanged();
        o->kill();
        deadObjects_.push_back(o);
    }
    structureChanged();
}

uint64_t World::typeVersion(const TypeInfo& type) const {
    const auto it = typeVersions_.find(&type);
    return it == typeVersions_.end() ? 0 : it->second;
}

// Gives the type the new overall version, so a result looked up for that type holds while its
// number is the same. If the version goes from 7 to 8, this type now reads 8 and the other types
// keep their older numbers.
void World::structureChanged(const Component& changed) {
    ++structureVersion_;
    const TypeInfo& type = changed.typeInfo();
    typeVersions_[&type] = structureVersion_;
    if (type.hearsTriggers) triggerHearersVersion_ = structureVersion_;
}

void World::finishDestroys() {
    destroyDue();
    // Most frames destroy nothing, and then this is all they pay.
    if (deadObjects_.empty() && thinnedObjects_.empty()) return;
    // The order matters. The lists are swept while the dead components can still be read, since
    // the sorting and searching use their type and creation order. Thinned objects come before
    // dead ones, because an object can be in both lists and is asked whether it is alive.
    sweepComponentLists();
    freeThinnedComponents();
    freeDeadObjects();
}

void World::destroyDue() {
    if (nextDelayedDue_ > time_ + kTimeEpsilon) return;
    PooledVector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.due > time_ + kTimeEpsilon && d.object) return false;
        // Reached when the entry is due or its object is already gone, so stale entries are
        // cleared out along with the due ones.
        due.push_back(d);
        return true;
    });
    // Worked out again from what remains before the first destroy below: a hook that asks for
    // another delayed destroy then lowers it correctly, and can add to delayedDestroys_ because
    // nothing is walking that list any more.
    nextDelayedDue_ = std::numeric_limits<double>::infinity();
    for (const DelayedDestroy& d : delayedDestroys_)
        nextDelayedDue_ = std::min(nextDelayedDue_, d.due);
    // Asked again for each entry, as an earlier destroy in this loop may have taken the object
    // with it.
    for (auto& d : due)
        if (d.object) destroy(*d.object);
}

// The dead are in `list` at their creation order, as the list is kept in that order: each is found by a
// search, and only the tail from the first of them moves up.
void World::dropDead(std::vector<Component*>& list, const Component* const* dead, size_t count) {
    sweepAt_.clear();
    auto from = list.begin();
    for (size_t i = 0; i < count; ++i) {
        const Component* d = dead[i];
        // The search goes on from the last place found, which works only because the dead come in
        // creation order too.
        from = std::lower_bound(from, list.end(), d->creationOrder_,
                                [](const Component* c, uint64_t order) { return c->creationOrder_ < order; });
        // Not finding one is normal: a component may never have joined an update list, or may have
        // left it while hidden.
        if (from != list.end() && *from == d) sweepAt_.push_back(static_cast<size_t>(from - list.begin()));
    }
    if (sweepAt_.empty()) return;
    // Places are cleared only after all searches are done, since a search reads the components it
    // passes. With orders 2, 5, 7, 9 in the list and 5 and 9 dead, places 1 and 3 are cleared and
    // the list closes up from place 1 to 2, 7.
    for (size_t at : sweepAt_)
        list[at] = nullptr;
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(sweepAt_.front()), list.end(), nullptr),
               list.end());
}

void World::sweepComponentLists() {
    if (deadComponents_.empty()) return;
    // By type, then by creation order: one run of the dead for each list of a type.
    std::sort(deadComponents_.begin(), deadComponents_.end(), [](const Component* a, const Component* b) {
        const TypeInfo* ta = &a->typeInfo();
        const TypeInfo* tb = &b->typeInfo();
        return ta != tb ? std::less<const TypeInfo*>()(ta, tb) : a->creationOrder_ < b->creationOrder_;
    });
    for (size_t i = 0; i < deadComponents_.size();) {
        const TypeInfo* type = &deadComponents_[i]->typeInfo();
        size_t end = i + 1;
        while (end < deadComponents_.size() && &deadComponents_[end]->typeInfo() == type)
            ++end;
        if (auto it = byType_.find(type); it != byType_.end())
            dropDead(it->second, &deadComponents_[i], end - i);
        i = end;
    }
    // The update lists mix types, so the dead are put in plain creation order before searching
    // them.
    std::sort(deadComponents_.begin(), deadComponents_.end(),
              [](const Component* a, const Component* b) { return a->creationOrder_ < b->creationOrder_; });
    const Component* const* dead = deadComponents_.data();
    dropDead(updaters_.list, dead, deadComponents_.size());
    dropDead(fixedUpdaters_.list, dead, deadComponents_.size());
    // The waiting lists are not in creation order and have to be read through whole, which is
    // spared when all of the dead had started.
    if (std::any_of(deadComponents_.begin(), deadComponents_.end(),
                    [](const Component* c) { return !c->started_; })) {
        auto gone = [](const Component* c) { return !c->isAlive(); };
        std::erase_if(mayStart_, gone);
        std::erase_if(startLater_, gone);
    }
    deadComponents_.clear();
}

// Components destroyed on their own leave objects that live on: their memory goes here. Those of dead
// objects go with the object.
void World::freeThinnedComponents() {
    // An object is listed once for each component it lost; the first visit removes them all and
    // later ones find nothing.
    for (SceneObject* o : thinnedObjects_)
        if (o->isAlive())
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->isAlive(); });
    thinnedObjects_.clear();
}

void World::freeDeadObjects() {
    if (deadObjects_.empty()) return;
    // Has to come before the objects are freed, as it asks the templates in the map whether they
    // are alive.
    if (std::any_of(deadObjects_.begin(), deadObjects_.end(),
                    [](const SceneObject* o) { return o->isTemplate_; }))
        for (auto it = templates_.begin(); it != templates_.end();)
            it = it->second->isAlive() ? std::next(it) : templates_.erase(it);
    // Objects die in tree order, and a reparented child can be older than its parent, so they are
    // sorted before the search that moves forward only.
    std::sort(deadObjects_.begin(), deadObjects_.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->creationOrder_ < b->creationOrder_;
    });
    sweepAt_.clear();
    auto from = objects_.begin();
    for (const SceneObject* d : deadObjects_) {
        from = std::lower_bound(
            from, objects_.end(), d->creationOrder_,
            [](const std::unique_ptr<SceneObject>& o, uint64_t order) { return o->creationOrder_ < order; });
        if (from != objects_.end() && from->get() == d)
            sweepAt_.push_back(static_cast<size_t>(from - objects_.begin()));
    }
    deadObjects_.clear();
    if (sweepAt_.empty()) return;
    for (size_t at : sweepAt_)
        objects_[at].reset();
    objects_.erase(std::remove(objects_.begin() + static_cast<std::ptrdiff_t>(sweepAt_.front()),
                               objects_.end(), nullptr),
                   objects_.end());
}

// ---- the frame -------------------------------------------------------------------------------------------

// The heap's order: the component that has waited since earliest comes out first.
bool World::waitedLess(const Component* a, const Component* b) {
    // The standard heap keeps the greatest at the front, so the comparison is turned round: of 3
    // and 8, the 3 comes out first.
    return a->waitingOrder_ > b->waitingOrder_;
}

// One pass in waiting order. What comes ready during it (a start shows, enables or creates something) is
// started in the same pass when it waits further down than the pass has reached, and next frame otherwise.
void World::startPending() {
    if (mayStart_.empty()) return;
    // Between passes mayStart simply appends, so the heap is built anew here; during the pass it
    // is kept with push_heap.
    std::make_heap(mayStart_.begin(), mayStart_.end(), waitedLess);
    starting_ = true;
    struct PassEnd { // also when a start breaks the frame: what is left waits for the next one
        World& w;
        ~PassEnd() {
            w.starting_ = false;
            w.mayStart_.insert(w.mayStart_.end(), w.startLater_.begin(), w.startLater_.end());
            w.startLater_.clear();
        }
    } passEnd{*this};
    while (!mayStart_.empty()) {
        std::pop_heap(mayStart_.begin(), mayStart_.end(), waitedLess);
        Component* c = mayStart_.back();
        mayStart_.pop_back();
        startingAt_ = c->waitingOrder_;
        // A component can be listed twice, and the second entry is dropped here. One that is
        // hidden or disabled is dropped as well, and is listed again by activeChanged or
        // componentEnabled.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Marked and listed before the hook, so mayStart turns it away if onStart hides and shows
        // it. As step starts components ahead of the updates, it can be updated in this same
        // frame.
        c->started_ = true;
        joinFrameLists(*c);
        ComponentFault::guard(*c, "onStart", [c] { c->onStart(); });
    }
}

// While a pass is at number 5, a component numbered 7 goes into the heap and starts in this pass,
// and one numbered 3 is put aside for the next.
void World::mayStart(Component& c) {
    if (c.started_ || !c.isAlive()) return;
    if (!starting_) {
        mayStart_.push_back(&c);
    } else if (c.waitingOrder_ > startingAt_) {
        mayStart_.push_back(&c);
        std::push_heap(mayStart_.begin(), mayStart_.end(), waitedLess);
    } else {
        startLater_.push_back(&c);
    }
}

// A component joins in its creation place. Joining before the place a walk has reached shifts that place,
// so the walk neither repeats one nor reaches the newcomer: it had been passed over, hidden, in that place.
void World::joinInOrder(FrameList& frameList, Component& c) {
    std::vector<Component*>& list = frameList.list;
    const auto at =
        std::upper_bound(list.begin(), list.end(), c.creationOrder_,
                         [](uint64_t order, const Component* o) { return order < o->creationOrder_; });
    // With the walk at place 2, a newcomer at place 1 or 2 pushes the current component to 3, and
    // the walk's place follows it. A newcomer further down is reached in this walk. This is done
    // before the insert, which makes the iterator unusable.
    if (frameList.walking && static_cast<size_t>(at - list.begin()) <= frameList.at) ++frameList.at;
    list.insert(at, &c);
}

void World::joinFrameLists(Component& c) {
    // Joins both lists whatever it wants; walk drops it from a list once its want for that step is
    // found unset.
    joinInOrder(updaters_, c);
    joinInOrder(fixedUpdaters_, c);
    c.inUpdaters_ = true;
    c.inFixedUpdaters_ = true;
}

// The listed flags prevent a double entry: a component hidden and shown again before a walk has
// cleaned up is still in its list.
void World::rejoinFrameLists(Component& c) {
    if (c.wantsUpdate_ && !c.inUpdaters_) {
        joinInOrder(updaters_, c);
        c.inUpdaters_ = true;
    }
    if (c.wantsFixedUpdate_ && !c.inFixedUpdaters_) {
        joinInOrder(fixedUpdaters_, c);
        c.inFixedUpdaters_ = true;
    }
}

// Steps every component of the list that is active and enabled as the walk reaches it. Those found hidden,
// disabled or dead, and those whose step turned out to be the empty default, leave the list afterwards; a
// hidden one comes back when it is shown.
template <class Step>
void World::walk(FrameList& frameList, bool Component::*wants, bool Component::*listed, Step&& step) {
    std::vector<Component*>& list = frameList.list;
    bool anyToLeave = false;
    frameList.walking = true;
    struct WalkEnd { // also when a step breaks the frame
        FrameList& walked;
        ~WalkEnd() { walked.walking = false; }
    } walkEnd{frameList};
    // The place is an index and the size is read afresh each time, because a step may insert
    // components and move the list's memory.
    for (frameList.at = 0; frameList.at < list.size(); ++frameList.at) {
        Component* c = list[frameList.at];
        if (!c->activeAndEnabled_) {
            anyToLeave = true;
            continue;
        }
        step(*c);
        // Read after the step, which may itself have changed the want.
        anyToLeave = anyToLeave || !(c->*wants);
    }
    if (!anyToLeave) return;
    std::erase_if(list, [&](Component* c) {
        // Checked anew rather than remembered, so one that was hidden when the walk passed but
        // shown since keeps its place.
        if (c->*wants && c->activeAndEnabled_) return false;
        c->*listed = false;
        return true;
    });
}

void World::fixedUpdateAll() {
    walk(fixedUpdaters_, &Component::wantsFixedUpdate_, &Component::inFixedUpdaters_,
         [](Component& c) { ComponentFault::guard(c, "onFixedUpdate", [&c] { c.onFixedUpdate(); }); });
}

void World::updateAll() {
    walk(updaters_, &Component::wantsUpdate_, &Component::inUpdaters_,
         [](Component& c) { ComponentFault::guard(c, "onUpdate", [&c] { c.onUpdate(); }); });
}

void World::step(float dt) {
    ++frame_;
    deltaTime_ = dt;
    time_ += dt;
    routines_.setNow(time_, frame_);
    startPending();
    physicsAccumulator_ += dt;
    // Time left over is carried to the next frame. With a fixed step of 0.02 and frames of 0.05,
    // the first frame makes two passes and keeps 0.01, and the next makes three from 0.06. A short
    // frame may make none.
    while (physicsAccumulator_ + kTimeEpsilon >= fixedStep_) {
        physicsAccumulator_ -= fixedStep_;
        fixedUpdateAll();
        phases_.run(FramePhase::Physics, static_cast<float>(fixedStep_));
    }
    phases_.run(FramePhase::Input, dt);
    updateAll();
    routines_.resumeFrameWaits(time_, frame_);
    timedCalls_.run(time_);
    phases_.run(FramePhase::Motion, dt);
    phases_.run(FramePhase::Draw, dt);
    routines_.resumeEndOfFrame(frame_);
    // Comes last, when the frame's walks and calls are done with their raw pointers.
    finishDestroys();
}

void World::run(double seconds, float dt) {
    // The margin prevents an extra step through rounding: ten steps of 0.7f add up to slightly
    // under 7 and still count as 7 seconds. The last step is not shortened, so 1 second in steps
    // of 0.3 takes four and ends near 1.2.
    const double end = time_ + seconds - kTimeEpsilon;
    while (time_ < end)
        step(dt);
}

} // namespace engine
