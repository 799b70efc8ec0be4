// smithyard-window: the window of `smithyard play`, a program of its own so that the headless commands
// never load the window's libraries. `smithyard play` hands its command line over to it; started by its
// own name it runs every command, as `smithyard` does.
#include "apps/smithyard/cli/Program.h"
#include "apps/smithyard/window/PlayCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return smithyard::Program::main(argc, argv,
                                    [](const smithyard::PlayOptions& options, int, const char* const*) {
                                        return smithyard::PlayCommand::run(options, std::cout, std::cerr);
                                    });
}
