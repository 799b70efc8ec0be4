#pragma once
// SweepMerge: `smithyard sweep merge --out DIR SHARD...`: puts the shards of one sweep together into the
// files one sweep would have written. Every shard's folder is untrusted input: its sweep.json is checked
// field by field, the shards must be the N shares of one sweep (the content compared by its hash, not its
// path), each given once and each finished, and every run of the sweep must be there exactly once,
// finished and played with the sweep's inputs. Any fault names the shard and exits 2 with nothing
// written; the merge writes only inside `--out`.
#include "apps/smithyard/balance/SweepOptions.h"

#include <iosfwd>

namespace smithyard {

class SweepMerge {
public:
    static int run(const SweepMergeOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace smithyard
