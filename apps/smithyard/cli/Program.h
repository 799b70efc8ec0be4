#pragma once
// Program: the `smithyard` command line: parses it and hands it to the command it names.
#include "apps/smithyard/session/PlayOptions.h"

#include <functional>

namespace smithyard {

class Program {
public:
    // How `play` is carried out once its whole command line has parsed: the window program plays it; the
    // headless program hands that command line, as it came, over to the window program.
    using Play = std::function<int(const PlayOptions& options, int argc, const char* const* argv)>;

    // The headless program: every command but `play` runs here, and `play` goes to the window program
    // beside this one, so that a headless run never loads a window or sound library.
    static int main(int argc, const char* const* argv);
    static int main(int argc, const char* const* argv, const Play& play);
};

} // namespace smithyard
