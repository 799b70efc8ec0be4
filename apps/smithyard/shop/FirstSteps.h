#pragma once
// FirstSteps: what a new player should do next, and what to say when the shop cannot earn. The pointing
// hand goes to the next first-time step (the Shop button, the first clerk's offer, the crate the clerk
// comes in, then the first counter upgrade) until it is done; the steps are read from the shop's state,
// so each shows until done once and never again. When nothing has been earned for a while and nobody on
// the floor can serve, a notice says what to do.
#include "engine/core/Math.h"

#include <optional>
#include <string>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

struct Guidance {
    std::optional<engine::Vec2> hand; // the logical screen point the hand points at
    std::string notice;               // empty: nothing to say
};

class FirstSteps {
public:
    static constexpr double kQuietSeconds = 15; // with no one to serve, this long without income

    Guidance look(const engine::Scene& scene);

private:
    static std::optional<engine::Vec2> nextStep(const engine::Scene& scene, int clerks);
    static std::string whatToDo(const engine::Scene& scene);

    std::optional<double> lastBalance_;
    double lastEarning_ = 0;
};

} // namespace smithyard
