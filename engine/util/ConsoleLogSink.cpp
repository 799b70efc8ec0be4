#include "engine/util/ConsoleLogSink.h"

namespace engine {

// Flushed per line so the console shows the game's diagnostics as they happen, even when a run is cut short.
void ConsoleLogSink::line(std::string_view text) {
    out_ << text << std::endl;
}

} // namespace engine
