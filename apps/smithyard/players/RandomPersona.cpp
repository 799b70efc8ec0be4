#include "apps/smithyard/players/RandomPersona.h"

namespace smithyard {

namespace {
// Kept apart from the game's stream of the same seed, so its choices do not echo the game's draws.
constexpr uint64_t kStreamApart = 0x9e3779b97f4a7c15ull;
} // namespace

RandomPersona::RandomPersona(uint64_t seed) : draws_(seed ^ kStreamApart) {}

ShopOffers::Offer* RandomPersona::choose(engine::Scene&, std::vector<ShopOffers::Offer>& offers) {
    std::uniform_int_distribution<size_t> pick(0, offers.size() - 1);
    return &offers[pick(draws_)];
}

} // namespace smithyard
