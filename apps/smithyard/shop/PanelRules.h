#pragma once
// PanelRules: the shop's panels as a player expects them. One panel is open at a time (the one opened last
// stays); a press outside the Shop or Upgrade panel closes it (the forge panels already close so); the
// offers left on the Shop panel close up from the top, and an emptied panel says "All hired". A panel's
// "Effect" line shows what buying does: the coin multiplier now and after (a forge level moves
// the counter upgrade table one row on, as a counter upgrade does). They move, hide and fill
// user-interface objects only, never the game's state, and run after every step of the game in
// the window and in a replay of its recording alike, so the same taps land on the same things.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/economy/ForgerManager.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

class PanelRules {
public:
    void afterStep(engine::Scene& scene);
    static std::string multiplierText(float value); // "×1.42"
    bool anyOpen() const;

private:
    struct Panel {
        engine::Ref<engine::SceneObject> object;
        bool closesOnOutsidePress = false;
        bool wasOpen = false;
    };
    void findPanels();
    void findNewForges(engine::Scene& scene);
    void keepOneOpen();
    void closeOnOutsidePress(engine::Scene& scene);
    void closeUpOffers();
    void showEffects();
    static void showLevel(const engine::SceneObject& panel, const game::ForgerManager& forge);

    const game::ForgerManager* findForge(const engine::SceneObject& panel) const;

    bool found_ = false;
    std::vector<game::ForgerManager*> forgesNow_; // a buffer kept: looked at every step
    std::vector<std::pair<engine::Ref<game::ForgerManager>, engine::Ref<engine::SceneObject>>> forges_;
    std::vector<Panel> panels_;
    engine::Ref<engine::SceneObject> shopPanel_;
    engine::Ref<engine::SceneObject> allHired_;
    std::vector<engine::Ref<engine::SceneObject>> offers_;
    std::vector<engine::Vec2> offerPlaces_; // the content's row places, top first
};

} // namespace smithyard
