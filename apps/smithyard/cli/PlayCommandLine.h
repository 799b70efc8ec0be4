#pragma once
// PlayCommandLine: the options of `smithyard play`, added to the program's command line, and read into
// PlayOptions once the whole line has parsed.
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
        std::string size = "540x960", screenshot, input, record, report;
    };
    static void addOptions(CLI::App& play, PlayOptions& options, Text& text);
    // Throws CLI::ValidationError for a size that is not WIDTHxHEIGHT.
    static void finish(PlayOptions& options, const Text& text);
};

} // namespace smithyard
