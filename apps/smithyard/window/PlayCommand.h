#pragma once
// PlayCommand: `smithyard play`. Opens the window first (so a missing display or OpenGL never touches the
// save), then loads the shop on the save as `smithyard run` does, plays it until the player quits or a
// scripted session's frames are shown, saves and prints the same summary as a run. Exit codes as run's:
// 0 done, 2 bad arguments or input file, 3 content, 4 save, 5 a screenshot, recording or report that
// cannot be written, 7 no window (no display, no OpenGL 3.3, no font), 129/130/143 stopped by a signal.
#include "apps/smithyard/session/PlayOptions.h"

#include <functional>
#include <iosfwd>

namespace front {
class PlayLoop;
}

namespace smithyard {

class PlayCommand {
public:
    // `setUp` is called with the loop before the first frame, e.g. to add layers to it.
    static int run(const PlayOptions& options, std::ostream& out, std::ostream& err,
                   const std::function<void(front::PlayLoop&)>& setUp = {});
};

} // namespace smithyard
