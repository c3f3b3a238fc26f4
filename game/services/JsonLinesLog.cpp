// Appending service events as JSON lines, to private files that rotate at a size limit.
#include "game/services/JsonLinesLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#include "engine/system/Log.h"
#include "engine/system/Paths.h"

namespace game {

namespace {

// Opens `path` for appending, created private to the user; an older file made with wider
// permissions is narrowed. Symlinks are not followed, so the log cannot be pointed elsewhere.
int OpenPrivate(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                          0600);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path JsonLinesLog::PathOf(std::string_view fileName) {
    return engine::Paths::StateDir() / std::string(fileName);
}

std::filesystem::path JsonLinesLog::RotatedPathOf(const std::filesystem::path& path) {
    return path.string() + ".1";
}

void JsonLinesLog::Append(std::string_view service, std::string_view fileName,
                          const engine::Json& event) {
    std::filesystem::path path;
    try {
        path = PathOf(fileName);
    } catch (const std::exception& e) {
        engine::Log::Warning("{}: no state folder, event dropped: {}", service, e.what());
        return;
    }
    const std::string line =
        event.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + '\n';
    // Opened per event: events are rare, and the folder may change between runs of a test
    // binary (--data-dir), so nothing is cached.
    int fd = OpenPrivate(path);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) + line.size() > kMaxFileBytes) {
        // One older generation is kept beside the current file; the one before it goes.
        ::close(fd);
        std::rename(path.c_str(), RotatedPathOf(path).c_str());
        fd = OpenPrivate(path);
    }
    const bool written = fd >= 0 && WriteAll(fd, line);
    if (fd >= 0) ::close(fd);
    if (!written) engine::Log::Warning("{}: could not write {}", service, path.string());
}

}  // namespace game
