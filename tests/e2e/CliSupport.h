// Runs the magpie binary in a child process and captures what it prints.
#pragma once

#include "tests/support/TempDir.h"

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

using TempDir = engine::test::TempDir;

/// The last non-empty line of `text`.
std::string LastLine(const std::string& text);

}  // namespace e2e
