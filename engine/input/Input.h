#pragma once
// Input: the pointer, fed by a front end or a script, and what it means in the frame: a press over a user
// interface element presses that element (and clicks its button when released over it again); a press
// elsewhere whose ray from the main camera hits a collider first taps that object. Presses and releases
// this frame stay readable for the whole frame.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {

class Button;
class Physics;
class SceneObject;
class Ui;
class World;

class Input {
public:
    Input(World& world, Ui& ui, Physics& physics) : world_(world), ui_(ui), physics_(physics) {}

    // Fed before a frame; handled in the frame's input phase, in order.
    void moveTo(Vec2 screen);
    void press(Vec2 screen);
    void release(Vec2 screen);
    // A press and a release in one frame.
    void tap(Vec2 screen) {
        press(screen);
        release(screen);
    }

    Vec2 pointer() const { return pointer_; }
    bool pressedThisFrame() const { return pressedThisFrame_; }
    bool releasedThisFrame() const { return releasedThisFrame_; }
    bool held() const { return held_; }
    SceneObject* lastTapped() const { return lastTapped_.get(); }

    // Observers told of each tap and click after the game has heard it: a front end plays a sound. They
    // watch and must not change the game.
    using TapListener = std::function<void(SceneObject& tapped)>;
    using ClickListener = std::function<void(Button& clicked)>;
    int listenToTaps(TapListener listener);
    int listenToClicks(ClickListener listener);
    void stopListening(int id);

    void process();

private:
    enum class Kind { Move, Press, Release };
    struct Event {
        Kind kind;
        Vec2 at;
    };
    void handlePress();
    void handleRelease();
    SceneObject* pressTarget(Vec2 screen) const; // the element a press lands on (its button's object)

    World& world_;
    Ui& ui_;
    Physics& physics_;
    std::vector<Event> queue_;
    Vec2 pointer_{0.0f};
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool held_ = false;
    Ref<SceneObject> pressed_;
    Ref<SceneObject> lastTapped_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, TapListener>> tapListeners_;
    std::vector<std::pair<int, ClickListener>> clickListeners_;
};

} // namespace engine
