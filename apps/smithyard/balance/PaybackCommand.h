#pragma once
// PaybackCommand: `smithyard payback --save FILE`: what every purchase the shop sells in that save earns,
// affordable or not, and how soon it pays back (see PaybackEstimate). It reads only copies of the save; the
// file itself is never opened. `--minutes-in M` makes the save itself, the greedy player's from a fresh shop
// to minute M, so no save is needed at hand.
#include "apps/smithyard/balance/PaybackEstimate.h"
#include "apps/smithyard/balance/PaybackOptions.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace smithyard {

class PaybackCommand {
public:
    static int run(const PaybackOptions& options, std::ostream& out, std::ostream& err);
    // What is wrong with the options (exit 2), or nothing.
    static std::optional<std::string> mistake(const PaybackOptions& options);
    // The offers of a save, affordable or not, and its balance, read from a shop loaded in this process on a
    // copy of it. Returns an exit code; the offers in `offers`.
    static int offersIn(const PaybackOptions& options, const std::filesystem::path& saveCopy,
                        std::vector<PaybackOffer>& offers, double& coins, std::ostream& err);

private:
    static int startingSave(const PaybackOptions& options, const std::filesystem::path& base,
                            std::ostream& err);
};

} // namespace smithyard
