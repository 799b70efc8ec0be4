#pragma once
// Scene: owns every object, template and service, and runs the frame:
//   1 time advances; 2 components created since the last frame are first activated; 3 fixed physics steps
//   with triggers, then input (UI clicks, taps, pointer press/release); 4 per-frame steps in creation order;
//   5 routines waiting a frame, seconds or a condition resume, due timed calls run, tweens advance and
//   complete, navigation agents move; 6 the frame is drawn; 7 routines waiting for the end of the frame
//   resume; 8 destroys whose delay has passed take effect and the memory of destroyed things goes.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TimedCalls.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class KeyValueStore;
class Log;
class Random;
class PublisherSdk;
class Tweens;
class Physics;
class Input;
class NavWorld;
class Ui;
class Camera;
template <class T> const TypeInfo& typeInfoOf();

struct SceneSettings {
    uint64_t seed = 1;
    KeyValueStore* store = nullptr; // not owned; an in-memory store when none is given
    Log* log = nullptr;             // not owned; a log without sinks when none is given
    double fixedStep = 0.02;        // physics step, seconds
    double startEpochSeconds = 0;   // local wall-clock time at time 0, for dates shown to the player
};

class Scene {
public:
    explicit Scene(SceneSettings settings = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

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
    template <class T> T* findFirst() const;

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
    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }

    // Layers by name; "Default" is 0 and "UI" is 5.
    int layerNamed(std::string_view name) const;
    int addLayer(std::string name);

    // Services.
    KeyValueStore& store() const { return *store_; }
    Log& log() const { return *log_; }
    Random& random() const { return *random_; }
    PublisherSdk& sdk() const { return *sdk_; }
    Tweens& tweens() const { return *tweens_; }
    Physics& physics() const { return *physics_; }
    Input& input() const { return *input_; }
    NavWorld& navigation() const { return *navigation_; }
    Ui& ui() const { return *ui_; }
    Camera* mainCamera() const;
    double localEpochSeconds() const { return settings_.startEpochSeconds + time_; }
    TimedCalls& timedCalls() { return timedCalls_; }
    RoutineScheduler& routines() { return routines_; }

    // Used by SceneObject::addComponent.
    Component& attach(SceneObject& object, std::unique_ptr<Component> component);
    // Called by SceneObject when an object's active state in the hierarchy flips.
    void activeChanged(Component& component, bool nowActive);
    void componentEnabled() { pendingMayStart_ = true; }
    void forEachInTree(SceneObject& root, const std::function<void(SceneObject&)>& fn);
    // Called by Node when an object gains or loses its parent.
    void reparented(SceneObject& object);

private:
    void runCreate(Component& c);
    void startPending();
    void updateAll();
    void fixedUpdateAll();
    void finishDestroys();
    void kill(SceneObject& object);
    SceneObject& cloneTree(const SceneObject& original, Node* parent, CloneMap& map);
    void copyComponents(const SceneObject& original, SceneObject& copy, CloneMap& map);
    void cloneFieldsOfTree(const SceneObject& original, CloneMap& map);

    SceneSettings settings_;
    std::unique_ptr<KeyValueStore> ownStore_;
    std::unique_ptr<Log> ownLog_;
    KeyValueStore* store_ = nullptr;
    Log* log_ = nullptr;
    std::unique_ptr<Random> random_;
    std::unique_ptr<PublisherSdk> sdk_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<NavWorld> navigation_;
    std::unique_ptr<Ui> ui_;

    std::vector<std::unique_ptr<SceneObject>> objects_; // every live object and template
    std::vector<SceneObject*> roots_;
    std::unordered_map<std::string, SceneObject*> templates_;
    std::vector<Component*> components_;    // live scene components, creation order
    std::vector<Component*> updaters_;      // those whose per-frame step may do something
    std::vector<Component*> fixedUpdaters_; // those whose physics step may do something
    std::unordered_map<const TypeInfo*, std::vector<Component*>>
        byType_; // exact type; the key hashes cheaply
    std::vector<Component*> pendingStart_;
    bool pendingMayStart_ = false; // something was created, shown or enabled since the last look
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    struct DelayedDestroy {
        double due;
        Ref<SceneObject> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool graveyardDirty_ = false;

    TimedCalls timedCalls_;
    RoutineScheduler routines_;
    std::vector<std::string> layers_;
    std::function<void(Scene&)> drawHook_;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    uint64_t frame_ = 0;
    double physicsAccumulator_ = 0.0;
};

template <class T> std::vector<T*> Scene::findAll() const {
    std::vector<T*> out;
    findAll(out);
    return out;
}

template <class T> void Scene::findAll(std::vector<T*>& out) const {
    out.clear();
    auto it = byType_.find(&typeInfoOf<T>());
    if (it == byType_.end()) return;
    for (Component* c : it->second)
        if (c->isAlive() && c->object().activeInHierarchy()) out.push_back(static_cast<T*>(c));
}

template <class T> T* Scene::findFirst() const {
    auto it = byType_.find(&typeInfoOf<T>());
    if (it == byType_.end()) return nullptr;
    for (Component* c : it->second)
        if (c->isAlive() && c->object().activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

} // namespace engine
