/*
 * Overrides only the choice: the first offer with the wanted name, once, then none.
 */
#include "apps/smithyard/players/OnePurchasePersona.h"

namespace smithyard {

OnePurchasePersona::OnePurchasePersona(std::string what) : GreedyPersona(0.0), what_(std::move(what)) {}

ShopOffers::Offer* OnePurchasePersona::choose(engine::Scene&, std::vector<ShopOffers::Offer>& offers) {
    if (chosen_) return nullptr;
    for (ShopOffers::Offer& o : offers) {
        if (o.what != what_) continue;
        // Set on choosing, so a purchase that does not go through is not tried again.
        chosen_ = true;
        return &o;
    }
    return nullptr;
}

} // namespace smithyard
