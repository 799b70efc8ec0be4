#pragma once
// CommandLine: parses `smithyard COMMAND ...` into the options of that command, or says what is wrong (with
// the usage). `smithyard help [COMMAND]`, `--help` and `--version` give a text to print.
#include "apps/smithyard/balance/PaybackOptions.h"
#include "apps/smithyard/balance/SweepOptions.h"
#include "apps/smithyard/session/PlayOptions.h"
#include "apps/smithyard/session/RunOptions.h"

#include <string>
#include <variant>

namespace smithyard {

struct UsageError {
    std::string message; // what was wrong, then the usage
};

using ParsedCommand = std::variant<RunOptions, PlayOptions, SweepOptions, SweepMergeOptions, PaybackOptions,
                                   UsageError, std::string /*help or version text*/>;

class CommandLine {
public:
    static ParsedCommand parse(int argc, const char* const* argv);
    static std::string version();
};

} // namespace smithyard
