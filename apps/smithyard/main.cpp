// smithyard: the game's command line. `smithyard run` plays the shop headless; `smithyard help` lists the
// rest.
#include "apps/smithyard/cli/Program.h"

int main(int argc, char** argv) {
    return smithyard::Program::main(argc, argv);
}
