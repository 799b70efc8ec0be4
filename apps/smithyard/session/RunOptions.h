#pragma once
// RunOptions: what `smithyard run` was asked to do, read from the command line.
#include "apps/smithyard/session/Override.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace smithyard {

enum class PersonaKind { None, Tapper, Greedy, Payback };

struct RunOptions {
    std::filesystem::path scene;
    std::filesystem::path save;
    double minutes = 10.0;
    double speed = 0.0; // 0: as fast as possible; N: N times real time
    PersonaKind persona = PersonaKind::Greedy;
    uint64_t seed = 1;
    double frameRate = 60.0;
    std::optional<std::filesystem::path> reportDir;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> replay; // a recorded window session to play instead of a persona
    bool quiet = false;
    bool briefReport = false; // the report's timeline a row a minute, and no chart
    // The shop's clock at the start, as local seconds since 1970: the game reads it (plus the simulated time)
    // where it shows the time of day, so a seed replays to the same log whenever it runs.
    double clockStart = kDefaultClockStart;
    static constexpr const char* kDefaultClock = "2026-01-01T09:00:00";
    static constexpr double kDefaultClockStart = 1767258000.0; // kDefaultClock
    Overrides overrides;                                       // --set, in the order given
    bool failOnStall = false;
    std::optional<std::string> buy; // what-if play: buy this offer at once, then only open crates
};

// The default save: $XDG_DATA_HOME/smithyard/save.sqlite, else ~/.local/share/smithyard/save.sqlite.
std::filesystem::path defaultSavePath();
// Where navmeshes are kept between runs: $XDG_CACHE_HOME/smithyard, else ~/.cache/smithyard.
std::filesystem::path defaultCacheFolder();
// content/shop.json next to the working directory, else beside the source tree the program was built from.
std::filesystem::path defaultScenePath();
std::string personaName(PersonaKind kind);

} // namespace smithyard
