#pragma once
// PaybackPersona: the careful player. Like the greedy one it opens every crate and shops every few
// seconds, but of the offers it can afford it buys the one that the what-if estimate says pays back fastest
// (see PaybackEstimate: a few short runs from the present save, with and without each offer), and it waits
// when none pays back at all. Compare it with the greedy player in a sweep.
#include "apps/smithyard/players/GreedyPersona.h"
#include "apps/smithyard/session/RunOptions.h"

namespace smithyard {

class PaybackPersona : public GreedyPersona {
public:
    static constexpr double kEstimateMinutes = 3;
    static constexpr int kEstimateSeeds = 3;
    static constexpr double kWaitWhenNothingPays = 60;

    explicit PaybackPersona(RunOptions options) : options_(std::move(options)) {}

protected:
    ShopOffers::Offer* choose(engine::Scene& scene, std::vector<ShopOffers::Offer>& offers) override;

private:
    RunOptions options_;
    double nextEstimate_ = 0;
};

} // namespace smithyard
