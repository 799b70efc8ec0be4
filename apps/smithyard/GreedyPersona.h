#pragma once
// GreedyPersona: opens every crate and, every few seconds, buys the cheapest thing it can afford (a purchase
// slot, the counter upgrade, a forger level or an unlockable area) the way a person would: it opens the
// thing's panel, clicks its button and closes the panel again, one press per frame.
//
// It finds the shop's controls by these names in the content:
//   HUD/ShopButton, HUD/ShopPanel (the purchase panel), HUD/ShopPanel/Close,
//   HUD/UpgradeButton, HUD/UpgradePanel (the counter upgrade panel), HUD/UpgradePanel/Close,
//   Floor (a spot of bare floor to tap, which closes a forger's panel).
#include "apps/smithyard/TapperPersona.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace smithyard {

class GreedyPersona : public TapperPersona {
public:
    void act(engine::Scene& scene) override;

private:
    using Step = std::function<bool(engine::Scene&)>; // true once done; one pointer action per frame
    struct Offer {
        double price = 0;
        std::string what;
        std::vector<Step> steps;
        std::function<bool()> bought; // checked after the steps: did the purchase go through?
    };

    std::vector<Offer> offers(engine::Scene& scene) const;
    void offerSlots(engine::Scene& scene, double balance, std::vector<Offer>& out) const;
    void offerCounterUpgrade(engine::Scene& scene, double balance, std::vector<Offer>& out) const;
    void offerForgers(engine::Scene& scene, double balance, std::vector<Offer>& out) const;
    void offerUnlockables(engine::Scene& scene, double balance, std::vector<Offer>& out) const;

    static Step click(engine::Scene& scene, const std::string& uiPath);
    static Step clickObject(const engine::SceneObject& ui);
    static Step tapWorld(const engine::SceneObject& object);
    static Step wait(double seconds);

    std::deque<Step> steps_;
    std::map<std::string, double> failedUntil_; // an offer that did not go through is left alone a while
    double nextShopping_ = 3.0;
};

} // namespace smithyard
