/*
 * Builds a scene's services and ties them to the frame. The constructor settles the store and log,
 * creates the other services in dependency order, then registers callbacks on the world's frame
 * phases. Those callbacks capture the scene itself and do the per-frame work.
 */
#include "engine/assembly/Scene.h"

#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "engine/util/Log.h"
#include "engine/util/PublisherSdk.h"
#include "engine/util/Random.h"

namespace engine {

Scene::Scene(SceneSettings settings) : World(settings.fixedStep, *this), settings_(settings) {
    setShown(settings_.shown);
    // A store or log passed in is used as it is and must outlive its use here.
    if (!settings_.store) ownStore_ = std::make_unique<MemoryStore>();
    if (!settings_.log) ownLog_ = std::make_unique<Log>();
    store_ = settings_.store ? settings_.store : ownStore_.get();
    log_ = settings_.log ? settings_.log : ownLog_.get();
    random_ = std::make_unique<Random>(settings_.seed);
    sdk_ = std::make_unique<PublisherSdk>();
    tweens_ = std::make_unique<Tweens>(*this);
    physics_ = std::make_unique<Physics>(*this);
    ui_ = std::make_unique<Ui>(*this);
    // Input is handed the UI and physics by reference, so both must be created first.
    input_ = std::make_unique<Input>(*this, *ui_, *physics_);
    navigation_ = std::make_unique<NavWorld>(*this, settings_.navMeshCacheFolder);
    placeServices();
}

Scene::~Scene() = default;

void Scene::placeServices() {
    services().provide(*navigation_);
    phases().add(FramePhase::Physics, [this](float step) { physics_->step(step); });
    phases().add(FramePhase::Input, [this](float) { input_->process(); });
    phases().add(FramePhase::Motion, [this](float) { tweens_->advance(time()); });
    // Added after the tweens, because steps of one phase run in the order they were added.
    phases().add(FramePhase::Motion, [this](float dt) { navigation_->step(dt); });
    phases().add(FramePhase::Draw, [this](float) {
        if (drawHook_) drawHook_(*this);
    });
}

Camera* Scene::mainCamera() const {
    return Camera::main(*this);
}

} // namespace engine
