// Shader compilation with readable error logs.
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "engine/system/Log.h"

namespace engine {

namespace {

// Turns a vertex and a fragment GLSL body into one linked GL program, logging the driver's message
// when a step fails. Build runs Compile for both stages, links them and only then replaces
// program_, which Use and Uniform read, so a failed rebuild keeps the earlier program. A GL
// context must be current for all of this, destruction included.
GLuint Compile(std::string_view name, GLenum stage, bool gles, std::string_view body) {
    // GLSL wants the version line first, so bodies must not carry their own. ES also has no
    // default float precision in fragment shaders.
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string source = header + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Shader '{}' ({}) does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view name, bool gles, std::string_view vertexBody,
                          std::string_view fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, gles, vertexBody);
    // Compiled even if the vertex stage failed, so one run logs the errors of both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, gles, fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace engine
