#pragma once
// PaybackCommand: `smithyard payback --save FILE`: which purchase affordable in that save pays back fastest
// (see PaybackEstimate). It reads only copies of the save; the file itself is never opened.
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
    // The offers affordable in a save, read from a shop loaded in this process on a copy of it. Returns an
    // exit code; the offers in `offers`.
    static int offersIn(const PaybackOptions& options, const std::filesystem::path& saveCopy,
                        std::vector<PaybackOffer>& offers, std::ostream& err);
};

} // namespace smithyard
