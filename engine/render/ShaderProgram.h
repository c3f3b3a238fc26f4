// A linked GLSL program built from ES 3.0 sources; the version line is chosen for the
// context so the same sources run on ES and desktop core profiles.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure logs the compiler's message under `name` and
    /// returns false (the program then draws nothing).
    bool Build(std::string_view name, bool gles, std::string_view vertexBody,
               std::string_view fragmentBody);
    bool valid() const { return program_ != 0; }
    void Use() const;
    /// Location of a uniform, -1 when the compiler dropped it.
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
