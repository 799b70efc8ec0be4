// <epoxy/gl.h> for the browser build: no loader is needed there, the browser's WebGL2 is OpenGL ES 3.0 and
// its calls are declared by <GLES3/gl3.h>. The two questions the front end asks of the loader are answered
// for that context.
#pragma once
#include <GLES3/gl3.h>

inline int epoxy_gl_version() {
    return 30;
}
inline int epoxy_is_desktop_gl() {
    return 0;
}
