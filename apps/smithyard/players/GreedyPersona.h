#pragma once
// GreedyPersona: opens every crate and, every few seconds, buys the cheapest thing it can afford (a purchase
// slot, the counter upgrade, a forge level or an expansion) the way a person would, through the shop's
// panels (see ShopOffers).
#include "apps/smithyard/players/TapperPersona.h"
#include "apps/smithyard/shop/ShopOffers.h"

#include <deque>
#include <map>
#include <string>

namespace smithyard {

class GreedyPersona : public TapperPersona {
public:
    explicit GreedyPersona(double firstShopping = 3.0) : nextShopping_(firstShopping) {}
    void act(engine::Scene& scene) override;

protected:
    // Of the affordable offers, the one to buy now; none to wait. The greedy player takes the cheapest.
    virtual ShopOffers::Offer* choose(engine::Scene& scene, std::vector<ShopOffers::Offer>& offers);
    // Queues the offer's steps, then records it if it went through.
    void buy(ShopOffers::Offer& offer);
    bool busy() const { return !steps_.empty(); }
    bool runSteps(engine::Scene& scene); // true while steps were pending

private:
    std::deque<ShopOffers::Step> steps_;
    std::map<std::string, double> failedUntil_; // an offer that did not go through is left alone a while
    double nextShopping_;
};

} // namespace smithyard
