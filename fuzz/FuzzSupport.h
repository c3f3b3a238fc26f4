// Shared set-up for the fuzz entry points: quiet logs, the shipped content, and a private
// scratch folder for formats that are read from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace magpie::fuzz {

/// Turns console logging off and points the engine at the shipped content; once per process.
void InitOnce();

/// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder private to this process, made on first use and removed at exit.
const std::filesystem::path& ScratchDir();

/// Writes `bytes` to `path` (made with its folders), replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace magpie::fuzz
