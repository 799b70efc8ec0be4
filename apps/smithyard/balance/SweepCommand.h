#pragma once
// SweepCommand: `smithyard sweep`: plays every seed of every variant as a run of its own, each a separate
// process of this program (`smithyard run`, the same game code), on all cores; then writes the sweep's
// files (see SweepReport) and prints the comparison. `--shard K/N` plays only every N-th run from the K-th,
// and `smithyard sweep merge` puts the shards' runs together into the files one sweep would have written.
#include "apps/smithyard/balance/SweepOptions.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace smithyard {

class SweepReport;

class SweepCommand {
public:
    static int run(const SweepOptions& options, std::ostream& out, std::ostream& err);
    static int merge(const SweepMergeOptions& options, std::ostream& out, std::ostream& err);
    // Writes the sweep's files and its finished mark into `out`, then prints the comparison.
    static int report(SweepReport& sweep, const std::filesystem::path& out, uint64_t runs,
                      std::ostream& stdOut, std::ostream& err, const char* who);
};

} // namespace smithyard
