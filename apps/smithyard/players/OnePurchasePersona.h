#pragma once
// OnePurchasePersona: what-if play: buys one named offer as soon as it can ("clerk 2", as ShopOffers names
// it), through the shop's panels like every player, then only opens crates.
#include "apps/smithyard/players/GreedyPersona.h"

#include <string>

namespace smithyard {

class OnePurchasePersona : public GreedyPersona {
public:
    explicit OnePurchasePersona(std::string what);

protected:
    ShopOffers::Offer* choose(engine::Scene& scene, std::vector<ShopOffers::Offer>& offers) override;

private:
    std::string what_;
    bool chosen_ = false;
};

} // namespace smithyard
