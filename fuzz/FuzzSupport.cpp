// Fuzz set-up shared by every entry point.
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/system/Log.h"

namespace magpie::fuzz {

namespace fs = std::filesystem;

// Holds process-wide set-up in function-local statics, so the first call does the work and later
// calls reuse its result; file writing keeps no state between calls.
void InitOnce() {
    static const bool done = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        // mkdtemp overwrites the six trailing X's in place, so this must be a writable string;
        // afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "magpie-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchDir(), ignored);
        });
        return fs::path(pattern);
    }();
    return dir;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    // Opening an ofstream creates a file but not its folders, so they must exist first.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace magpie::fuzz
