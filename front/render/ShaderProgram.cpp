/*
 * Builds a GL program from two shader bodies, or throws with the driver's log and leaves no GL
 * object behind. The constructor compiles each body behind the header for the current context,
 * links them, and then drops the shaders. A GL context must be current throughout, including at
 * destruction.
 */
#include "front/render/ShaderProgram.h"

#include "front/FrontError.h"

namespace front {

namespace {

bool isEs() {
    return !epoxy_is_desktop_gl();
}

using GetStatus = void (*)(GLuint, GLenum, GLint*);
using GetLog = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
using Delete = void (*)(GLuint);

// A shader or program that failed its step is deleted and reported with the driver's own words.
void refuseIfFailed(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, Delete remove,
                    const char* what) {
    GLint ok = GL_FALSE;
    getStatus(id, status, &ok);
    if (ok) return;
    char log[2048] = {};
    // The log is read before the object is deleted, because it goes with the object; text beyond
    // the buffer is cut off.
    getLog(id, sizeof log, nullptr, log);
    remove(id);
    throw FrontError(std::string(what) + ": " + log);
}

GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    refuseIfFailed(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                   "a shader does not compile");
    return shader;
}

} // namespace

std::string ShaderProgram::header(bool fragment) {
    if (!isEs()) return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision mediump float;\n"
                    : "#version 300 es\nprecision highp float;\n";
}

ShaderProgram::ShaderProgram(const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = compile(GL_VERTEX_SHADER, header(false) + vertexBody);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, header(true) + fragmentBody);
    } catch (const FrontError&) {
        // A constructor that throws never runs its destructor, so the finished vertex shader has
        // to be released here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Shaders still attached are only marked for deletion and live until the program lets go of
    // them, so this may come before the link check.
    glDeleteShader(vs);
    glDeleteShader(fs);
    refuseIfFailed(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                   "a shader program does not link");
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

} // namespace front
