#pragma once
// PaybackEstimate: what each purchase is worth from a given save: for every offer, affordable or not, and
// once for buying nothing, it plays on from a copy of the save over the same seeds (runs of this program,
// the tapper opening crates and buying nothing else but the offer, as soon as it can), and compares the
// coins earned. The time to afford an offer is what it lacks over the income of buying nothing; the gain
// per minute is the mean of the per-seed differences over the minutes after the purchase; the payback is
// the price over that gain, or never when it gains nothing.
#include "apps/smithyard/balance/Percentiles.h"
#include "apps/smithyard/session/RunOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace smithyard {

struct PaybackSetup {
    // What every run shares: the scene, its overrides, the save (only ever copied), the minutes, the frame
    // rate and the clock. Each run gets its own copy of the save, its seed, its purchase and its folder.
    RunOptions run;
    uint64_t firstSeed = 1;
    int seeds = 10;
    int jobs = 0;               // 0: one per core
    std::string program;        // empty: this program
    std::filesystem::path work; // where the runs go
};

struct PaybackOffer {
    std::string what; // "clerk 2"
    double price = 0;
};

struct PaybackLine {
    PaybackOffer offer;
    std::optional<double> affordMinutes; // 0 when affordable now; none when the income never gets there
    double gainPerMinute = 0;            // mean over the seeds
    Spread gain;                         // over the seeds
    std::optional<double> paybackMinutes;
    bool bought = true; // false when the purchase did not go through in the runs
};

class PaybackEstimate {
public:
    // Sorted by payback, fastest first; those that never pay back last. Throws std::runtime_error naming a
    // run that failed.
    // `coins` is the balance in the save.
    static std::vector<PaybackLine> estimate(const PaybackSetup& setup,
                                             const std::vector<PaybackOffer>& offers, double coins);
    static std::string table(const std::vector<PaybackLine>& lines, double minutes, int seeds);
};

} // namespace smithyard
