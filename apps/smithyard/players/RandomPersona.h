#pragma once
// RandomPersona: the player who taps whatever is lit. It opens every crate and, every few seconds, buys one
// of the things it can afford (a purchase slot, the counter upgrade, a forge level or an expansion), each
// as likely as the others, through the shop's panels like the greedy player. Its draws come from its own
// generator seeded by the run's seed, so a seed replays the same choices and the game's own draws are
// untouched. A sweep of it looks for any order of purchases that leaves the shop unable to earn.
#include "apps/smithyard/players/GreedyPersona.h"

#include <cstdint>
#include <random>

namespace smithyard {

class RandomPersona : public GreedyPersona {
public:
    explicit RandomPersona(uint64_t seed);

protected:
    ShopOffers::Offer* choose(engine::Scene& scene, std::vector<ShopOffers::Offer>& offers) override;

private:
    std::mt19937_64 draws_;
};

} // namespace smithyard
