/*
 * Fans lines out to a list of shared sinks that never holds null, so the loops call through each
 * pointer unchecked.
 */
#include "engine/util/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Log::attach(std::shared_ptr<LogSink> sink) {
    if (!sink) throw std::invalid_argument("Log::attach: the sink is null");
    sinks_.push_back(std::move(sink));
}

void Log::detach(const std::shared_ptr<LogSink>& sink) {
    // Erases every entry equal to this pointer, so a sink attached twice goes completely.
    std::erase(sinks_, sink);
}

bool Log::wants(std::string_view prefix) const {
    // With no sinks attached this is false.
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [prefix](const auto& sink) { return sink->wants(prefix); });
}

void Log::write(std::string_view line) {
    for (const auto& sink : sinks_)
        sink->line(line);
}

} // namespace engine
