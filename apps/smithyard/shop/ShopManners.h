#pragma once
// ShopManners: how the shop behaves towards a player beyond the game's rules: its panels (PanelRules), the
// answers to taps (TapAnswers), markers held on the screen (MarkerRules), and crates that bob and glow
// until opened. It changes only what is shown and where interface elements sit, never what the game
// holds, and runs after every step wherever a player's taps are played: in the window, and when its
// recording is replayed, so that a replay's taps land on the same things.
#include "apps/smithyard/shop/MarkerRules.h"
#include "apps/smithyard/shop/PanelRules.h"
#include "apps/smithyard/shop/TapAnswers.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

class ShopManners {
public:
    static constexpr float kBobHeight = 0.35f; // world units
    static constexpr double kBobSeconds = 1.1; // one rise and fall

    explicit ShopManners(engine::Scene& scene) : scene_(scene), answers_(scene) {}
    void afterStep();

    TapAnswers& answers() { return answers_; }
    const MarkerRules& markers() const { return markers_; }
    const PanelRules& panels() const { return panels_; }
    // The crates waiting to be opened, as the window draws their glow.
    const std::vector<engine::Ref<engine::SceneObject>>& waitingCrates() const { return crates_; }

private:
    void bobCrates();

    engine::Scene& scene_;
    PanelRules panels_;
    TapAnswers answers_;
    MarkerRules markers_;
    std::vector<engine::Ref<engine::SceneObject>> crates_;
};

} // namespace smithyard
