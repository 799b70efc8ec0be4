/*
 * Registers the options that commands opening a shop share, checks their values and converts the
 * rest once the line has parsed. Seeds and save paths are checked during the parse and refused by
 * a returned message; the clock and the overrides stay text until finish, which throws
 * CLI::ValidationError instead. CLI11 writes through references into the options and the text, so
 * both must live until finish has read them.
 */
#include "apps/smithyard/cli/SessionCommandLine.h"

#include "apps/smithyard/session/ContentLocator.h"
#include "engine/util/DateTime.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ctime>

namespace smithyard {

namespace {

// The local wall clock counted as if it were UTC seconds: two hours east of UTC, tm_gmtoff is 7200
// and the result is 7200 above std::time.
double localEpochNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
}

double parseClock(const std::string& text) {
    if (text == "now") return localEpochNow();
    const auto start = engine::DateTime::fromIsoText(text);
    if (!start)
        throw CLI::ValidationError("--clock", "must be a date and time like " +
                                                  std::string(SessionOptions::kDefaultClock) + ", or now");
    return start->toEpochSeconds();
}

} // namespace

// Digits only: a sign or a fraction would be read as some other seed without a word.
std::string SessionCommandLine::checkSeed(const std::string& text) {
    uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An unsigned from_chars takes no minus sign, "1.5" leaves stop at the dot, and 2^64 sets
    // error as out of range.
    if (!text.empty() && error == std::errc() && stop == end) return {};
    return "must be a whole number from 0 to 2^64 - 1";
}

std::string SessionCommandLine::checkSaveFile(const std::string& text) {
    if (const auto mistake = SessionOptions::saveMistake(text)) return *mistake;
    return {};
}

std::optional<double> SessionCommandLine::finiteNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // std::stod throws both for text with no number and for one out of range, such as "1e999".
        return std::nullopt;
    }
    // "3 minutes" uses 1 of 9 characters; "nan" and "inf" are read whole, so only isfinite turns
    // them away.
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string SessionCommandLine::checkMinutes(const std::string& text) {
    const auto v = finiteNumber(text);
    if (v && *v > 0 && *v <= 1e6) return {};
    return "must be a number of minutes above 0 and at most one million";
}

std::string SessionCommandLine::checkFrameRate(const std::string& text) {
    const auto v = finiteNumber(text);
    if (v && *v >= 1 && *v <= 1000) return {};
    return "must be a number of frames per second from 1 to 1000";
}

Overrides SessionCommandLine::parseOverrides(const std::vector<std::string>& texts) {
    Overrides out;
    for (const std::string& text : texts) {
        try {
            // Overrides keep the order they were given in, and the first that does not parse ends
            // the reading.
            out.push_back(Override::parse(text));
        } catch (const OverrideError& e) {
            throw CLI::ValidationError(e.what());
        }
    }
    return out;
}

void SessionCommandLine::addOptions(CLI::App& command, SessionOptions& o, Text& t) {
    // These defaults replace whatever the caller had set, and must come before the parse, which
    // overwrites them only for options that are given.
    o.scene = ContentLocator::defaultShop();
    o.save = defaultSavePath();
    command.add_option("--scene", o.scene, "the shop to play (JSON)")->type_name("FILE");
    command.add_option("--save", o.save, "the save file (SQLite)")
        ->check(checkSaveFile, "")
        ->type_name("FILE");
    command.add_option("--seed", o.seed, "random seed, 0 to 2^64 - 1")->check(checkSeed, "")->type_name("N");
    command.add_option("--set", t.sets, "OBJECT_PATH:Component.field=VALUE (JSON value), repeatable")
        ->type_name("OVERRIDE")
        ->always_capture_default(false)
        ->default_str("");
    command
        .add_option("--clock", t.clock,
                    "the shop's clock at the start, or now; it runs with the simulated time")
        ->type_name("YYYY-MM-DDTHH:MM:SS");
    command.add_option("--log", t.log, "write the game's diagnostic lines to this file")->type_name("FILE");
    command
        .add_option("--report", t.report, "write summary.json, events.jsonl, timeline.csv and chart.svg here")
        ->type_name("DIR");
}

void SessionCommandLine::finish(SessionOptions& o, const Text& t) {
    // "now" is looked up here, after the parse, and a clock that does not read throws before any
    // field is changed.
    o.clockStart = parseClock(t.clock);
    o.overrides = parseOverrides(t.sets);
    if (!t.report.empty()) o.reportDir = t.report;
    if (!t.log.empty()) o.logFile = t.log;
}

} // namespace smithyard
