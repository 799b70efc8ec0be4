#pragma once

// Where the engine log's lines end up: the console, a file, or memory for tests.
// A sink receives each line exactly as it was written, without a trailing newline.

#include <string_view>

namespace engine {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void line(std::string_view text) = 0;
    // Whether some line that starts with `prefix` would matter to this sink; a sink that reads only a few
    // lines says no to the others, and the game then need not put them together.
    virtual bool wants(std::string_view /*prefix*/) const { return true; }
};

} // namespace engine
