#pragma once

// Keeps every log line in memory so tests can assert on exactly what the game wrote.

#include "engine/util/LogSink.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MemoryLogSink : public LogSink {
public:
    void line(std::string_view text) override { lines_.emplace_back(text); }

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const { return count(text) > 0; }
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

} // namespace engine
