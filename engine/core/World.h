#pragma once
// World: the ground floor of a scene. Owns every object, template and component and runs the frame:
//   1 time advances; 2 components created since the last frame are first activated; 3 fixed steps (the
//   components' own, then the Physics phase) and after them the Input phase; 4 per-frame steps in creation
//   order; 5 routines waiting a frame, seconds or a condition resume, due timed calls run, then the Motion
//   phase; 6 the Draw phase; 7 routines waiting for the end of the frame resume; 8 destroys whose delay has
//   passed take effect and the memory of destroyed things goes.
// The services are not known here: they run in the frame through the phases and are found by the
// components that need them through the service table. Only the scene of the floor above makes a world.
#include "engine/core/Component.h"
#include "engine/core/FramePhases.h"
#include "engine/core/LayerNames.h"
#include "engine/core/Math.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceTable.h"
#include "engine/core/TimedCalls.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene; // the composed scene of the floor above, defined there; only handed out here
template <class T> const TypeInfo& typeInfoOf();

class World {
    friend class Component;

public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects and templates.
    SceneObject& createObject(std::string name, Node* parent = nullptr);
    SceneObject& createTemplate(std::string path); // a stored tree outside the scene, found by its path
    SceneObject* templateAt(std::string_view path) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* find(std::string_view path) const;       // "Shop/Counter1"
    SceneObject* findWithTag(std::string_view tag) const; // an active object with the tag

    // Copies of a template (or of any object): created inside the call, first activated before their first
    // per-frame step. References inside the copied tree point into the copy.
    SceneObject& spawn(const SceneObject& original); // at the original's placement
    SceneObject& spawn(const SceneObject& original, Vec3 position, Quat rotation);
    SceneObject& spawn(const SceneObject& original, Node& parent, bool keepWorld = false);

    // Destroying: every Ref to the object, its children and their components empties at once.
    void destroy(SceneObject& object, double delay = 0.0);
    void destroy(Component& component);

    // Components of exactly type T on objects active in the hierarchy, in creation order.
    template <class T> std::vector<T*> findAll() const;
    template <class T> void findAll(std::vector<T*>& out) const; // the same into a buffer the caller keeps
    // The same without a list: fn(T&) for each in creation order (fn must not add or destroy a T), and
    // how many there are.
    template <class T, class Fn> void forEach(Fn&& fn) const;
    template <class T> size_t count() const;
    template <class T> T* findFirst() const;
    template <class T, class Test> T* findFirst(Test&& test) const; // the first for which test(T&) holds

    // Creation of components added outside a load or spawn runs at once; inside one, it waits for the end
    // of the batch so that every component of the batch exists before any is told it was created.
    void beginBatch();
    void endBatch();
    void abandonBatch(); // a failed load: nothing of the batch is told it was created

    // The frame.
    void step(float dt);
    void run(double seconds, float dt); // steps until `seconds` more have passed
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frame_; }
    FramePhases& phases() { return phases_; }

    // Layers by name; "Default" is 0 and "UI" is 5.
    int layerNamed(std::string_view name) const { return layers_.named(name); }
    int addLayer(std::string name) { return layers_.add(std::move(name)); }

    // What the frame itself offers, and the services the floor above placed here.
    const ServiceTable& services() const { return services_; }
    ServiceTable& services() { return services_; }
    TimedCalls& timedCalls() { return timedCalls_; }
    RoutineScheduler& routines() { return routines_; }

    // Used by SceneObject::addComponent.
    Component& attach(SceneObject& object, std::unique_ptr<Component> component);
    // Called by SceneObject when an object's active state in the hierarchy flips.
    void activeChanged(Component& component, bool nowActive);
    void componentEnabled(Component& component);
    // A new value whenever a component is added, dies, is enabled or disabled, or its object is shown or
    // hidden: the services keep their own lists of components and rebuild them only then.
    uint64_t structureVersion() const { return structureVersion_; }
    // Whether anything may show this world or read what only shows: a headless run that reports only the
    // game's own figures says no before its first object, and work that only shows may then be left out.
    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }
    void structureChanged() { ++structureVersion_; }
    // The same for the components of one type, and for those of any type that hears triggers: a service
    // that keeps components of a few types need not look again when only others changed.
    uint64_t typeVersion(const TypeInfo& type) const;
    uint64_t triggerHearersVersion() const { return triggerHearersVersion_; }
    void structureChanged(const Component& changed);
    // Called by Node when an object gains or loses its parent.
    void reparented(SceneObject& object);

    // The scene this world is, which owns the services. Only the scene of the floor above makes a world,
    // and it names itself as it does: this floor knows the scene's type by name alone.
    Scene& scene() const { return scene_; }

protected:
    World(double fixedStep, Scene& self); // the physics step, seconds; the scene being made
    ~World();

private:
    Scene& scene_;
    struct FrameList {
        std::vector<Component*> list;
        bool walking = false;
        size_t at = 0; // the place the walk has reached
    };

    void runCreate(Component& c);
    void startPending();
    void mayStart(Component& c);
    static bool waitedLess(const Component* a, const Component* b);
    void joinFrameLists(Component& c);
    void rejoinFrameLists(Component& c); // a started component shown or enabled again
    static void joinInOrder(FrameList& frameList, Component& c);
    template <class Step>
    static void walk(FrameList& frameList, bool Component::*wants, bool Component::*listed, Step&& step);
    void updateAll();
    void fixedUpdateAll();
    void finishDestroys();
    void destroyDue();
    void sweepComponentLists();
    void freeThinnedComponents();
    void freeDeadObjects();
    void dropDead(std::vector<Component*>& list, const Component* const* dead, size_t count);
    SceneObject& keep(std::unique_ptr<SceneObject> object);
    void kill(SceneObject& object);
    static void collectTree(SceneObject& root, PooledVector<SceneObject*>& out);

    double fixedStep_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // every live object and template
    std::vector<SceneObject*> roots_;
    std::unordered_map<std::string, SceneObject*> templates_;
    // Started components whose per-frame and physics steps may do something, in creation order: a
    // component joins them when it starts and leaves them while hidden, so the hidden cost the frame nothing.
    FrameList updaters_;
    FrameList fixedUpdaters_;
    uint64_t lastCreationOrder_ = 0;
    std::unordered_map<const TypeInfo*, std::vector<Component*>>
        byType_; // exact type; the key hashes cheaply
    // Components that have not started wait to, in the order they were created in. Only those created,
    // shown or enabled since the last look are looked at: the hidden ones cost a frame nothing.
    std::vector<Component*> mayStart_;   // a heap on the waiting order while starting
    std::vector<Component*> startLater_; // came ready behind the starting pass: looked at next frame
    bool starting_ = false;
    uint64_t startingAt_ = 0; // the waiting order the starting pass has reached
    uint64_t lastWaitingOrder_ = 0;
    PooledVector<Component*> batch_;
    int batchDepth_ = 0;
    struct DelayedDestroy {
        double due;
        Ref<SceneObject> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    double nextDelayedDue_ = std::numeric_limits<double>::infinity(); // nothing is due before this
    // What died since the last sweep: the sweep looks up only these, by creation order, in lists kept in it.
    std::vector<Component*> deadComponents_; // scene components, found in the frame's lists
    std::vector<SceneObject*> deadObjects_;
    std::vector<SceneObject*> thinnedObjects_; // alive, with a component destroyed on its own
    std::vector<size_t> sweepAt_;
    uint64_t lastObjectOrder_ = 0;

    TimedCalls timedCalls_;
    RoutineScheduler routines_;
    LayerNames layers_;
    FramePhases phases_;
    ServiceTable services_;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    uint64_t frame_ = 0;
    double physicsAccumulator_ = 0.0;
    uint64_t structureVersion_ = 0;
    // The structure version at each type's last change.
    std::unordered_map<const TypeInfo*, uint64_t> typeVersions_;
    uint64_t triggerHearersVersion_ = 0;
    bool shown_ = true;
};

template <class T> std::vector<T*> World::findAll() const {
    std::vector<T*> out;
    findAll(out);
    return out;
}

template <class T> void World::findAll(std::vector<T*>& out) const {
    out.clear();
    auto it = byType_.find(&typeInfoOf<T>());
    if (it == byType_.end()) return;
    for (Component* c : it->second)
        if (c->isAlive() && c->object().activeInHierarchy()) out.push_back(static_cast<T*>(c));
}

template <class T, class Fn> void World::forEach(Fn&& fn) const {
    auto it = byType_.find(&typeInfoOf<T>());
    if (it == byType_.end()) return;
    for (Component* c : it->second)
        if (c->isAlive() && c->object().activeInHierarchy()) fn(*static_cast<T*>(c));
}

template <class T> size_t World::count() const {
    size_t n = 0;
    forEach<T>([&n](const T&) { ++n; });
    return n;
}

template <class T> T* World::findFirst() const {
    return findFirst<T>([](const T&) { return true; });
}

template <class T, class Test> T* World::findFirst(Test&& test) const {
    auto it = byType_.find(&typeInfoOf<T>());
    if (it == byType_.end()) return nullptr;
    for (Component* c : it->second)
        if (c->isAlive() && c->object().activeInHierarchy() && test(*static_cast<T*>(c)))
            return static_cast<T*>(c);
    return nullptr;
}

} // namespace engine
