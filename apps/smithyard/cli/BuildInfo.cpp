#include "apps/smithyard/cli/BuildInfo.h"

// Written by the build at every build, from git (cmake/BuildVersion.cmake); it changes only when the commit
// or the tree's state does, so only this file is compiled again.
#include "BuildVersion.h"

namespace smithyard {

std::string BuildInfo::version() {
    std::string text = std::string(SMITHYARD_BUILD_VERSION) + " (commit " + SMITHYARD_BUILD_COMMIT;
    if (SMITHYARD_BUILD_MODIFIED) text += ", modified";
    return text + ")";
}

} // namespace smithyard
