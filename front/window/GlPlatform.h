#pragma once
// GlPlatform: what opening the window asks of the platform it runs on. On the desktop: a display to open a
// window on, an OpenGL 3.3 core context and ImGui's "#version 330 core" shaders. In the browser (a source
// file of its own in that build): the page's canvas, a WebGL2 (OpenGL ES 3.0) context and "#version 300 es".
// Each check throws a FrontError that names what is missing.
#include <string>

namespace front {

class GlPlatform {
public:
    // Before SDL starts: whether there is anything to show a window on.
    static void checkDisplay();
    // After SDL starts: refuses drivers that would draw where nobody sees.
    static void checkVideoDriver();
    // The context attributes asked of SDL before the window is made.
    static void requestContext();
    // With the context current: whether it is the OpenGL the renderer needs.
    static void checkContext();
    // The header ImGui's OpenGL back end compiles its shaders with.
    static const char* imguiShaderHeader();
    // What a failed context is called in the error ("OpenGL 3.3 core context", "WebGL2 context").
    static std::string contextName();
};

} // namespace front
