#pragma once

// The engine log: one call that takes a line and hands it, unchanged, to every attached sink in the order
// they were attached. Diagnostic lines keep their colour mark-up ("<color=green> Reached </color>") because
// the game defines them that way and tests compare them exactly.
//
// The log shares ownership of its sinks, so a sink stays alive as long as some log writes to it; a test keeps
// its own shared_ptr to a MemoryLogSink to read the lines back.

#include "engine/util/LogSink.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    void attach(std::shared_ptr<LogSink> sink);
    void detach(const std::shared_ptr<LogSink>& sink);
    std::size_t sinkCount() const { return sinks_.size(); }

    void write(std::string_view line);
    // Whether a line that starts with `prefix` would reach a sink that wants it: a line that costs work to
    // put together (a name joined on) is made only then.
    bool wants(std::string_view prefix) const;

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

} // namespace engine
