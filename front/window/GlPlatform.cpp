#include "front/window/GlPlatform.h"

#include "front/FrontError.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace front {

// Said before SDL goes looking: its search would print the display libraries' own complaints first.
void GlPlatform::checkDisplay() {
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        throw FrontError("no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                         "(run under xvfb-run, or name a driver in SDL_VIDEODRIVER)");
    // With an X display named, X it is: should it fail, SDL's reason is told instead of a silent fallback.
    if (!set("SDL_VIDEODRIVER") && set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// With no display SDL falls back on drivers that draw where nobody sees (offscreen, dummy); the player
// would face a game running in the dark. Those are used only when asked for by name (tests do).
void GlPlatform::checkVideoDriver() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        throw FrontError("no display to open a window on (set DISPLAY, or run under xvfb-run)");
}

void GlPlatform::requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

void GlPlatform::checkContext() {
    const int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0)
        throw FrontError("OpenGL 3.3 core is needed; the driver offers " + std::to_string(version / 10) +
                         "." + std::to_string(version % 10));
}

const char* GlPlatform::imguiShaderHeader() {
    return "#version 330 core";
}

std::string GlPlatform::contextName() {
    return "OpenGL 3.3 core context";
}

} // namespace front
