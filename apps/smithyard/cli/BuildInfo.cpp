#include "apps/smithyard/cli/BuildInfo.h"

// Written by the build at every build, from git (cmake/BuildVersion.cmake); it changes only when the commit
// or the tree's state does, so only this file is compiled again. A build without that step (one for
// another platform) knows only the version.
#if __has_include("BuildVersion.h")
#include "BuildVersion.h"
#else
#ifdef SMITHYARD_VERSION
#define SMITHYARD_BUILD_VERSION SMITHYARD_VERSION
#else
#define SMITHYARD_BUILD_VERSION "0"
#endif
#define SMITHYARD_BUILD_COMMIT "unknown"
#define SMITHYARD_BUILD_MODIFIED 0
#endif

namespace smithyard {

std::string BuildInfo::version() {
    std::string text = std::string(SMITHYARD_BUILD_VERSION) + " (commit " + SMITHYARD_BUILD_COMMIT;
    if (SMITHYARD_BUILD_MODIFIED) text += ", modified";
    return text + ")";
}

} // namespace smithyard
