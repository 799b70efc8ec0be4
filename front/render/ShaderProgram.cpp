#include "front/render/ShaderProgram.h"

#include "front/FrontError.h"

namespace front {

namespace {

bool isEs() {
    return !epoxy_is_desktop_gl();
}

GLuint compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw FrontError(std::string("a shader does not compile: ") + log);
    }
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
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header(true) + fragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw FrontError(std::string("a shader program does not link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

} // namespace front
