#pragma once
// BuildInfo: which build this program is: the game's version and the commit it was built from, with
// "modified" when the source tree had changes that were not committed.
#include <string>

namespace smithyard {

class BuildInfo {
public:
    // "0.1.0 (commit 1a2b3c4d5e6f)", "0.1.0 (commit 1a2b3c4d5e6f, modified)", or "0.1.0 (commit unknown)"
    // for a build from a tree without git.
    static std::string version();
};

} // namespace smithyard
