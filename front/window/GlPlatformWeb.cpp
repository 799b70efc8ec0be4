// GlPlatform in the browser build: the window is the page's canvas, which is always there; the context is
// WebGL2, the browser's OpenGL ES 3.0. A browser without WebGL2 fails in SDL_GL_CreateContext, and the page
// tells the player.
#include "front/window/GlPlatform.h"

#include "front/FrontError.h"

#include <SDL.h>

namespace front {

void GlPlatform::checkDisplay() {}

void GlPlatform::checkVideoDriver() {}

void GlPlatform::requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

void GlPlatform::checkContext() {}

const char* GlPlatform::imguiShaderHeader() {
    return "#version 300 es";
}

std::string GlPlatform::contextName() {
    return "WebGL2 context";
}

} // namespace front
