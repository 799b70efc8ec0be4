#include "engine/core/World.h"

#include "engine/core/ComponentFault.h"
#include "engine/core/Spawner.h"
#include "engine/core/TimeEpsilon.h"

#include <algorithm>

namespace engine {

World::World(double fixedStep) : fixedStep_(fixedStep) {}

World::~World() {
    // Everything dies with the world, so that no reference outlives it; routines go before their owners.
    routines_.clear();
    for (auto& o : objects_) {
        for (auto& c : o->components_)
            c->kill();
        o->kill();
    }
}

// ---- objects ---------------------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, Node* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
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
    objects_.push_back(std::make_unique<SceneObject>(*this, path.substr(path.find_last_of('/') + 1)));
    SceneObject& o = *objects_.back();
    o.isTemplate_ = true;
    o.activeInHierarchy_ = false;
    templates_[path] = &o;
    return o;
}

SceneObject* World::templateAt(std::string_view path) const {
    auto it = templates_.find(std::string(path));
    return it == templates_.end() || !it->second->isAlive() ? nullptr : it->second;
}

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

SceneObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->isAlive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void World::reparented(SceneObject& object) {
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
    object.components_.push_back(std::move(component));
    if (object.isTemplate_) return c;
    structureChanged();
    c.creationOrder_ = ++lastCreationOrder_;
    components_.push_back(&c);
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
    created.swap(batch_);
    for (Component* c : created)
        if (c->isAlive()) runCreate(*c);
}

void World::abandonBatch() {
    batchDepth_ = 0;
    batch_.clear();
}

void World::runCreate(Component& c) {
    c.created_ = true;
    ComponentFault::guard(c, "onCreate", [&] { c.onCreate(); });
    if (c.isActiveAndEnabled() && !c.enabledHookOn_) {
        c.enabledHookOn_ = true;
        ComponentFault::guard(c, "onEnable", [&] { c.onEnable(); });
    }
    pendingStart_.push_back(&c);
    pendingMayStart_ = true;
}

void World::activeChanged(Component& c, bool nowActive) {
    structureChanged();
    if (!c.created_ || !c.isAlive()) return;
    if (nowActive) pendingMayStart_ = true;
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
        delayedDestroys_.push_back({time_ + delay, Ref<SceneObject>(object)});
        return;
    }
    kill(object);
    object.node_.detachFromParent();
    std::erase(roots_, &object);
    graveyardDirty_ = true;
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
    component.kill();
    structureChanged();
    graveyardDirty_ = true;
}

void World::kill(SceneObject& object) {
    PooledVector<SceneObject*> tree;
    collectTree(object, tree);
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
            c->kill();
        }
        o->activeInHierarchy_ = false;
        o->kill();
    }
    structureChanged();
}

void World::finishDestroys() {
    if (!delayedDestroys_.empty()) {
        PooledVector<DelayedDestroy> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (d.due > time_ + kTimeEpsilon && d.object) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (d.object) destroy(*d.object);
    }
    if (!graveyardDirty_) return;
    graveyardDirty_ = false;
    auto dead = [](Component* c) { return !c->isAlive(); };
    std::erase_if(components_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(fixedUpdaters_, dead);
    std::erase_if(pendingStart_, dead);
    for (auto& [type, list] : byType_)
        std::erase_if(list, dead);
    for (auto& o : objects_)
        if (o->isAlive())
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->isAlive(); });
    for (auto it = templates_.begin(); it != templates_.end();)
        it = it->second->isAlive() ? std::next(it) : templates_.erase(it);
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->isAlive(); });
}

// ---- the frame -------------------------------------------------------------------------------------------

void World::startPending() {
    // Components on hidden objects wait here; they are looked at again only once something was shown.
    if (!pendingMayStart_) return;
    pendingMayStart_ = false;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        joinFrameLists(*c);
        ComponentFault::guard(*c, "onStart", [c] { c->onStart(); });
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->started_ || !c->isAlive(); });
}

void World::joinFrameLists(Component& c) {
    auto insert = [&c](std::vector<Component*>& list) {
        const auto at =
            std::upper_bound(list.begin(), list.end(), c.creationOrder_,
                             [](uint64_t order, const Component* o) { return order < o->creationOrder_; });
        list.insert(at, &c);
    };
    insert(updaters_);
    insert(fixedUpdaters_);
}

void World::fixedUpdateAll() {
    bool anyIdle = false;
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && c->isAlive()) {
            ComponentFault::guard(*c, "onFixedUpdate", [c] { c->onFixedUpdate(); });
            anyIdle = anyIdle || !c->wantsFixedUpdate_;
        }
    }
    if (anyIdle) std::erase_if(fixedUpdaters_, [](Component* c) { return !c->wantsFixedUpdate_; });
}

void World::updateAll() {
    bool anyIdle = false;
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && c->isAlive()) {
            ComponentFault::guard(*c, "onUpdate", [c] { c->onUpdate(); });
            anyIdle = anyIdle || !c->wantsUpdate_;
        }
    }
    if (anyIdle) std::erase_if(updaters_, [](Component* c) { return !c->wantsUpdate_; });
}

void World::step(float dt) {
    ++frame_;
    deltaTime_ = dt;
    time_ += dt;
    routines_.setNow(time_, frame_);
    startPending();
    physicsAccumulator_ += dt;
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
    finishDestroys();
}

void World::run(double seconds, float dt) {
    const double end = time_ + seconds - kTimeEpsilon;
    while (time_ < end)
        step(dt);
}

} // namespace engine
