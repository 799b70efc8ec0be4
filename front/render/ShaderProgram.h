#pragma once
// ShaderProgram: compiles a vertex and a fragment shader written in the subset that both desktop
// OpenGL 3.3 core and OpenGL ES 3.0 accept; the version line (and ES precision) is put in front here.
#include <epoxy/gl.h>

#include <string>

namespace front {

class ShaderProgram {
public:
    ShaderProgram(const char* vertexBody, const char* fragmentBody); // throws FrontError naming the log
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    // The header a shader body is compiled with on this context ("#version 330 core" or "300 es").
    static std::string header(bool fragment);

private:
    GLuint program_ = 0;
};

} // namespace front
