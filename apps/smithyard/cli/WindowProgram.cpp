#include "apps/smithyard/cli/WindowProgram.h"

#include "apps/smithyard/session/ExitCodes.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include <unistd.h>

namespace smithyard {

std::filesystem::path WindowProgram::path() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(kFileName) : self.parent_path() / kFileName;
}

int WindowProgram::handOver(int argc, const char* const* argv, std::ostream& err) {
    const std::string program = path().string();
    // The caller's arguments need not end in a null pointer, as exec wants them to.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(const_cast<char*>(argv[i])); // exec copies them and changes none
    args.push_back(nullptr);
    std::cout.flush(); // whatever was said before stays before what the window program says
    ::execv(program.c_str(), args.data());
    const int why = errno; // read before any output can change it
    err << "smithyard play: the window program " << program << " does not start: " << std::strerror(why)
        << " (it is built beside smithyard, e.g. by `make play`)\n";
    return kExitWindow;
}

} // namespace smithyard
