#pragma once
// CommandLine: parses `smithyard run ...` into RunOptions, or says what is wrong (with the usage).
#include "apps/smithyard/RunOptions.h"

#include <string>
#include <variant>

namespace smithyard {

struct UsageError {
    std::string message; // what was wrong, then the usage
};

class CommandLine {
public:
    static std::variant<RunOptions, UsageError, std::string /*help text*/> parse(int argc,
                                                                                 const char* const* argv);
};

} // namespace smithyard
