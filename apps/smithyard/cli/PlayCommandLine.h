#pragma once
// PlayCommandLine: the options of `smithyard play`, added to the program's command line, and read into
// PlayOptions once the whole line has parsed.
#include "apps/smithyard/cli/SessionCommandLine.h"
#include "apps/smithyard/session/PlayOptions.h"

#include <string>

namespace CLI {
class App;
}

namespace smithyard {

class PlayCommandLine {
public:
    // What `play` reads as text, kept until the whole line has parsed.
    struct Text {
        SessionCommandLine::Text session{"now", {}, {}, {}}; // a person plays on the local time of day
        std::string size = "540x960", screenshot, input, record;
    };
    static void addOptions(CLI::App& play, PlayOptions& options, Text& text);
    // Throws CLI::ValidationError for a size that is not WIDTHxHEIGHT, or a session option that does not
    // read.
    static void finish(PlayOptions& options, const Text& text);
};

} // namespace smithyard
