// smithyard: the game's command line. `smithyard run` plays the shop headless.
#include "apps/smithyard/RunCommand.h"

int main(int argc, char** argv) {
    return smithyard::RunCommand::main(argc, argv);
}
