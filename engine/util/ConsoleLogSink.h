#pragma once

// Writes each log line to a console stream (standard output unless told otherwise), one line per call.

#include "engine/util/LogSink.h"

#include <iostream>
#include <ostream>

namespace engine {

class ConsoleLogSink : public LogSink {
public:
    explicit ConsoleLogSink(std::ostream& out = std::cout) : out_(out) {}
    void line(std::string_view text) override;

private:
    std::ostream& out_;
};

} // namespace engine
