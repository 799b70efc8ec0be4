#pragma once
// ShopOffers: everything the shop sells right now (purchase slots, the counter upgrade, forge levels,
// expansions), affordable or not, each with its price, a readable name ("clerk 2", "casting forge level 3",
// "expansion 1", "counter upgrade 5") and the pointer steps that buy it the way a person would: open the
// thing's panel, click its button, close the panel, one press per frame.
//
// It finds the shop's controls by these names in the content:
//   HUD/ShopButton, HUD/ShopPanel (the purchase panel), HUD/ShopPanel/Close,
//   HUD/UpgradeButton, HUD/UpgradePanel (the counter upgrade panel), HUD/UpgradePanel/Close,
//   Floor (a spot of bare floor to tap, which closes a forge's panel).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace smithyard {

class ShopOffers {
public:
    using Step = std::function<bool(engine::Scene&)>; // true once done
    struct Offer {
        double price = 0;
        std::string what;
        std::vector<Step> steps;
        std::function<bool()> bought; // checked after the steps: did the purchase go through?
    };

    static std::vector<Offer> all(engine::Scene& scene);
    static std::vector<Offer> affordable(engine::Scene& scene);
    static std::optional<double> cheapestPrice(engine::Scene& scene);
    // Every name an offer of this shop can have, bought already or not yet reached: each slot, each
    // counter upgrade and forge level, each expansion.
    static std::vector<std::string> everyName(engine::Scene& scene);
    static double balance();

    static Step wait(double seconds);

private:
    // The offers up to a price: the player shops every few seconds and can mostly afford nothing, so the
    // steps of what it cannot buy are not even made.
    static std::vector<Offer> upTo(engine::Scene& scene, double most);
    static void addSlots(engine::Scene& scene, double most, std::vector<Offer>& out);
    static void addCounterUpgrade(engine::Scene& scene, double most, std::vector<Offer>& out);
    static void addForges(engine::Scene& scene, double most, std::vector<Offer>& out);
    static void addExpansions(engine::Scene& scene, double most, std::vector<Offer>& out);

    static Step click(engine::Scene& scene, const std::string& uiPath);
    static Step clickObject(const engine::SceneObject& ui);
    static Step tapWorld(const engine::SceneObject& object);
};

} // namespace smithyard
