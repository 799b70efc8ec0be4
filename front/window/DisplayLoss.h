#pragma once
// DisplayLoss: the display server going away under the window (the X server shut down, its connection
// killed). Xlib then ends the process on its own, with exit code 1 and a line of its own, before the
// program has said or saved anything. whenLost() lets the program do its last duties first: the action is
// called once, from inside the display library, and must end the process itself (a std::_Exit with the
// program's code); should it return, the process ends with exit code 1 as before.
//
// Only an X11 display is watched (it is the one whose loss ends the process); other video drivers, and
// builds without Xlib, report a lost display through their window events.
#include <functional>

namespace front {

class DisplayLoss {
public:
    // Call after the window has been made; a later call replaces the action.
    static void whenLost(std::function<void()> action);
};

} // namespace front
