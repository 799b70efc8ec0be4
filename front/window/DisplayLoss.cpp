#include "front/window/DisplayLoss.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef SMITHYARD_HAS_X11
#include <X11/Xlib.h>
#endif

namespace front {

namespace {

std::function<void()>& lostAction() {
    static std::function<void()> action;
    return action;
}

#ifdef SMITHYARD_HAS_X11
int displayLost(Display*) {
    // Taken out first: whatever the action does, it is not called a second time.
    const auto action = std::exchange(lostAction(), nullptr);
    if (action) action();
    std::_Exit(1);
}
#endif

} // namespace

void DisplayLoss::whenLost(std::function<void()> action) {
    lostAction() = std::move(action);
#ifdef SMITHYARD_HAS_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(displayLost);
#endif
}

} // namespace front
