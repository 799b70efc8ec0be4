#pragma once
// Scene: a world that owns one of each service (store, log, random, publisher SDK, tweens, physics, input,
// navigation, UI) and places them in the frame: physics in each fixed step, input after the fixed steps,
// tweens and then agents after the timed calls, and the draw hook where the frame is drawn.
#include "engine/assembly/ComponentRegistry.h"
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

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

struct SceneSettings {
    uint64_t seed = 1;
    KeyValueStore* store = nullptr; // not owned; an in-memory store when none is given
    Log* log = nullptr;             // not owned; a log without sinks when none is given
    double fixedStep = 0.02;        // physics step, seconds
    double startEpochSeconds = 0;   // local wall-clock time at time 0, for dates shown to the player
    // Where navmeshes built before are kept for the next load; empty: every load builds its own.
    std::filesystem::path navMeshCacheFolder;
    // False: nothing will draw the scene or read what only shows (a door's animation, say), so it may be
    // left out; what the game itself reads stays exactly as it would be.
    bool shown = true;
};

class Scene : public World {
public:
    explicit Scene(SceneSettings settings = {});
    ~Scene();

    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }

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
    double localEpochSeconds() const { return settings_.startEpochSeconds + time(); }

private:
    void placeServices();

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
    std::function<void(Scene&)> drawHook_;
};

} // namespace engine
