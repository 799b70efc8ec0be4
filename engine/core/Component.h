#pragma once
// Component: a piece of behaviour or data on a scene object. The world calls its hooks; the component
// calls back into it for time, timed calls, routines and spawning, and into the scene for the services.
#include "engine/core/Life.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class LoadContext;
class Node;
class SceneObject;
class Scene; // the composed scene of the floor above, defined there; only handed out here
class World;
struct TypeInfo;

class Component : public Living {
public:
    Component() = default;
    ~Component() override = default;

    virtual const TypeInfo& typeInfo() const = 0;

    SceneObject& object() const { return *object_; }
    Node& node() const { return *node_; }
    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; } // its world as the scene that owns the services
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Alive, enabled, and its object active in the hierarchy. Asked every frame of every walker and body,
    // so it is kept as one flag, settled whenever one of the three changes.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool hasStarted() const { return started_; }

    // Hooks.
    virtual void onCreate() {}
    virtual void onStart() {}
    // The defaults note that they were not overridden, so the frame stops calling them.
    virtual void onUpdate() { wantsUpdate_ = false; }
    virtual void onFixedUpdate() { wantsFixedUpdate_ = false; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTap() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    // Called once content has set the fields: refuses, through ctx.fail and naming the place, content that
    // loads but that no run could use. Nothing to refuse by default.
    virtual void checkContent(LoadContext& /*ctx*/) const {}
    // Whether its type overrides a trigger hook: physics tests only the pairs in which someone listens. A
    // component whose hooks only change what is shown does not listen in a world that nothing shows.
    bool wantsTriggerEvents() const;
    // Whether anything may show its world (see World::shown); true outside a world.
    bool inShownWorld() const;

    // Timed calls of this component's own registered methods, by name.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float interval);
    void cancelInvoke(std::string_view method);
    void cancelInvoke(); // every pending call of this component
    bool isInvoking(std::string_view method) const;

    // Routines owned by this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Frame clock.
    double time() const;
    float deltaTime() const;

private:
    friend class Spawner;
    friend class World;
    friend class SceneObject;
    void settleActiveAndEnabled();

    SceneObject* object_ = nullptr;
    Node* node_ = nullptr;   // its object's, kept here so that the frame's many asks skip a call
    World* world_ = nullptr; // the same
    Scene* scene_ = nullptr; // the same world, as the scene it is
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool created_ = false;
    bool started_ = false;
    uint64_t creationOrder_ = 0; // keeps the frame's lists in creation order as components join them
    uint64_t waitingOrder_ = 0;  // components start in the order they were told they were created
    bool enabledHookOn_ = false; // onEnable has run without a matching onDisable
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool inUpdaters_ = false;      // in the world's per-frame list: started, and not seen hidden there since
    bool inFixedUpdaters_ = false; // the same for the physics steps
};

// Declares the glue every component type needs (in the class body); ENGINE_DEFINE_COMPONENT(Type) in the
// source file builds its table from `static void reflect(engine::Reflect<Type>&)`, if it has one.
#define ENGINE_COMPONENT(Type)                                                                               \
public:                                                                                                      \
    static constexpr const char* kTypeName = #Type;                                                          \
    const ::engine::TypeInfo& typeInfo() const override;                                                     \
                                                                                                             \
private:

#define ENGINE_DEFINE_COMPONENT(Type)                                                                        \
    const ::engine::TypeInfo& Type::typeInfo() const {                                                       \
        return ::engine::typeInfoOf<Type>();                                                                 \
    }

} // namespace engine
