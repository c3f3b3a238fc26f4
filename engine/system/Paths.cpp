// Resolves the user folders and creates them private to the user on first use.
#include "engine/system/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}
fs::path& OverrideSlot() {
    static fs::path path;
    return path;
}

fs::path DataDirOverride() {
    std::lock_guard lock(OverrideMutex());
    return OverrideSlot();
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// XDG variables holding a relative path are invalid and must be ignored.
fs::path XdgEnv(const char* name) {
    fs::path value = Env(name);
    return value.is_absolute() ? value : fs::path();
}

fs::path HomeDir() {
    fs::path home = Env("HOME");
    if (home.is_absolute()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && fs::path(found->pw_dir).is_absolute()) {
        return fs::path(found->pw_dir);
    }
    throw std::runtime_error("cannot find the home folder: HOME is not set and the user has none");
}

[[noreturn]] void ThrowFolderError(const fs::path& path, int error) {
    throw std::runtime_error("cannot create folder \"" + path.string() +
                             "\": " + std::generic_category().message(error));
}

// Creates each missing level with mode 0700 (the XDG rule for these folders, and what keeps
// saved data away from other users). Folders that already exist keep their permissions.
void EnsureDir(const fs::path& dir) {
    fs::path prefix;
    for (const fs::path& part : dir.lexically_normal()) {
        prefix /= part;
        if (part.empty() || part == prefix.root_path()) continue;
        struct stat info {};
        if (stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) ThrowFolderError(prefix, ENOTDIR);
            continue;
        }
        if (errno != ENOENT) ThrowFolderError(prefix, errno);
        if (mkdir(prefix.c_str(), 0700) != 0) {
            const int error = errno;
            // Another process may have created it between the two calls.
            if (error == EEXIST && stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            ThrowFolderError(prefix, error);
        }
    }
}

// The explicitly chosen data folder (flag, then environment), or empty when none was chosen.
fs::path ChosenDataDir() {
    fs::path chosen = DataDirOverride();
    if (chosen.empty()) chosen = Env("MAGPIE_DATA_DIR");
    return chosen;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Reads XDG_PICTURES_DIR from user-dirs.dirs, whose values are "$HOME/..." or absolute.
fs::path PicturesFromUserDirs(const fs::path& home) {
    fs::path config = XdgEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    const std::string prefix = "XDG_PICTURES_DIR=\"";
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
        const size_t end = line.rfind('"');
        if (end < start + prefix.size()) continue;
        std::string value =
            Unescape(line.substr(start + prefix.size(), end - start - prefix.size()));
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        fs::path path(value);
        // A pictures folder set to the home folder itself means "none".
        if (path.is_absolute() && path.lexically_normal() != home.lexically_normal()) return path;
    }
    return {};
}

}  // namespace

void Paths::SetDataDirOverride(const fs::path& path) {
    std::lock_guard lock(OverrideMutex());
    OverrideSlot() = path;
}

fs::path Paths::DataDir() {
    fs::path dir = ChosenDataDir();
    if (dir.empty()) {
        fs::path base = XdgEnv("XDG_DATA_HOME");
        if (base.empty()) base = HomeDir() / ".local" / "share";
        dir = base / "magpie";
    }
    EnsureDir(dir);
    return dir;
}

fs::path Paths::StateDir() {
    if (!ChosenDataDir().empty()) return DataDir();
    fs::path base = XdgEnv("XDG_STATE_HOME");
    if (base.empty()) base = HomeDir() / ".local" / "state";
    fs::path dir = base / "magpie";
    EnsureDir(dir);
    return dir;
}

fs::path Paths::PicturesDir() {
    if (!ChosenDataDir().empty()) return DataDir();
    fs::path pictures = XdgEnv("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = PicturesFromUserDirs(HomeDir());
    std::error_code error;
    if (!pictures.empty() && fs::is_directory(pictures, error)) return pictures;
    return DataDir();
}

}  // namespace engine
