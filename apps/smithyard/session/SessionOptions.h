#pragma once
// SessionOptions: what every command that opens a shop is asked, the same way for each (`run`, `play`, the
// runs of a sweep and of payback): the shop's content and its `--set` overrides, the save, the seed, the
// shop's clock, the log file and the report folder. The command line reads them in one place
// (SessionCommandLine) and ShopSession opens the shop from them.
#include "apps/smithyard/session/Override.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace smithyard {

struct SessionOptions {
    std::filesystem::path scene; // the shop's content (JSON); see ContentLocator for where it is looked for
    std::filesystem::path save;  // the save file (SQLite)
    uint64_t seed = 1;
    // The shop's clock at the start, as local seconds since 1970: the game reads it (plus the simulated time)
    // where it shows the time of day, so a seed replays to the same log whenever it runs.
    double clockStart = kDefaultClockStart;
    Overrides overrides; // --set, in the order given
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> reportDir;
    bool briefReport = false; // the report's timeline a row a simulated minute, and no chart
    // False: nothing draws the shop or reads what only shows (a headless run), so that work is left out;
    // what the game itself reads stays exactly as it would be.
    bool shown = true;

    // What is wrong with these options, whoever set them (the command line or a caller of ShopSession), or
    // nothing: ShopSession::open refuses them with it (exit 2) before it touches anything. The one place the
    // options of a session are checked as a whole.
    std::optional<std::string> mistake() const;
    // What is wrong with a save's path, or nothing: it must name a file, and not a folder.
    static std::optional<std::string> saveMistake(const std::filesystem::path& save);

    static constexpr const char* kDefaultClock = "2026-01-01T09:00:00";
    static constexpr double kDefaultClockStart = 1767258000.0; // kDefaultClock
};

// The default save: $XDG_DATA_HOME/smithyard/save.sqlite, else ~/.local/share/smithyard/save.sqlite.
std::filesystem::path defaultSavePath();
// Where navmeshes are kept between runs: $XDG_CACHE_HOME/smithyard, else ~/.cache/smithyard.
std::filesystem::path defaultCacheFolder();

} // namespace smithyard
