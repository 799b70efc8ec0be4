#pragma once
// ProgramRun: a real program run to its end in a child that cannot outlive the test, with what it printed.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int code = -1; // the exit code; 128 + N when signal N ended it; -1 when it could not be run or hung
    std::string out, err;

    // args[0] is the program's name as it sees it. Its environment is the test's without the variables
    // named in `unset` and with those in `set`.
    static ProgramRun of(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& unset = {},
                         const std::vector<std::pair<std::string, std::string>>& set = {});
};

} // namespace testing_support
