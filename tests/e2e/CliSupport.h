// Runs the magpie binary in a child process and captures what it prints.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

/// Runs MAGPIE_BINARY with `args` (no shell), waiting for it to finish.
RunResult RunMagpie(const std::vector<std::string>& args);

/// A fresh temporary folder, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// The last non-empty line of `text`.
std::string LastLine(const std::string& text);

}  // namespace e2e
