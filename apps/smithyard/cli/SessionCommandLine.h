#pragma once
// SessionCommandLine: the options of every command that opens a shop (`run` and `play`): --scene, --save,
// --seed, --set, --clock, --log and --report, added to the command's part of the command line, checked and
// read into SessionOptions once the whole line has parsed. The checks of these options live here alone, and
// every command (the sweep and payback too) checks its saves, seeds and numbers with them.
#include "apps/smithyard/session/SessionOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace smithyard {

class SessionCommandLine {
public:
    // What the session's options read as text, kept until the whole line has parsed. `clock` is the
    // command's default: a date and time, or "now" for the local time when the session starts.
    struct Text {
        std::string clock, report, log;
        std::vector<std::string> sets;
    };
    static void addOptions(CLI::App& command, SessionOptions& options, Text& text);
    // Throws CLI::ValidationError for a clock or an override that does not read.
    static void finish(SessionOptions& options, const Text& text);

    // The checks, for options of other commands that mean the same. Each returns what is wrong, or an empty
    // text when the value is accepted (CLI11's check form).
    static std::string checkSeed(const std::string& text);
    static std::string checkSaveFile(const std::string& text);
    // Simulated minutes above 0, at most one million; frames per second from 1 to 1000.
    static std::string checkMinutes(const std::string& text);
    static std::string checkFrameRate(const std::string& text);
    // A whole text that is a finite number, or nothing: "nan", "inf", "1e999" and "3 minutes" are not.
    static std::optional<double> finiteNumber(const std::string& text);
    // Throws CLI::ValidationError naming the --set that does not read.
    static Overrides parseOverrides(const std::vector<std::string>& texts);
};

} // namespace smithyard
