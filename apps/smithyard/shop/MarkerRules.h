#pragma once
// MarkerRules: a marker says something is affordable, so it must be seen: a marker the game places off the
// screen (an expansion at the edge of the floor, a forge near a side) is held inside it, and remembers the
// point it stands for so that the window can draw an arrow to it. It moves markers only, after every step
// of the game wherever the window's taps are played, since a forge's marker is a button.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

struct MarkerPlace {
    enum class Kind { Forge, Area };
    Kind kind = Kind::Forge;
    engine::Ref<engine::SceneObject> marker;
    engine::Vec2 at{0.0f};   // where it shows now (logical screen)
    engine::Vec2 aim{0.0f};  // the point of the thing it stands for
    bool heldInside = false; // the game's own place was off the screen
};

class MarkerRules {
public:
    static constexpr float kMargin = 16.0f;      // logical pixels kept free at the screen's edges
    static constexpr float kTopBand = 150.0f;    // the balance
    static constexpr float kBottomBand = 230.0f; // the Shop and Upgrade buttons
    static constexpr float kClearOfAim = 120.0f; // a held marker keeps this far from what it stands for

    void afterStep(engine::Scene& scene);
    const std::vector<MarkerPlace>& shown() const { return shown_; }

    static engine::Vec2 heldInside(engine::Vec2 place, engine::Vec2 halfSize);

private:
    struct Remembered {
        engine::Ref<engine::SceneObject> marker;
        engine::Vec2 place{0.0f};
    };
    engine::Vec2 gamesPlace(engine::SceneObject& marker, bool placedEveryFrame);
    void hold(engine::SceneObject& marker, MarkerPlace::Kind kind, engine::Vec2 aim, bool placedEveryFrame);

    std::vector<Remembered> remembered_; // markers the game placed once, with that place
    std::vector<MarkerPlace> shown_;
};

} // namespace smithyard
