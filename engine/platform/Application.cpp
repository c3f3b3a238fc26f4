// Application facts for Linux desktops: version from the build, reachability from the
// kernel's routing tables, and URLs opened through xdg-open without a shell.
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/system/Log.h"

// Handed on to xdg-open, which finds the desktop session and the browser through its environment.
extern char** environ;

#ifndef MAGPIE_VERSION
// Stands in when the build passes no version, so the file still compiles.
#define MAGPIE_VERSION "unknown"
#endif

namespace engine {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT
constexpr std::size_t kMaxUrlLength = 4096;

struct State {
    bool offline = false;
    std::function<bool(const std::string&)> opener;
};

// Built on first use, so a call made while other statics are being initialised still finds it
// ready.
State& GetState() {
    static State state;
    return state;
}

// Splits on runs of white space, so the padding in the kernel's tables yields no empty fields. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Passes each line without its newline. A last line lacking one is still passed, and a final
// newline adds no empty line after it.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

// Reads "0003" as 3. Empty text or a character that is not a hex digit gives 0, which callers see
// as a route that is not up.
unsigned ParseHex(std::string_view text) {
    unsigned value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : (std::isxdigit(static_cast<unsigned char>(c))
                                     ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                     : -1);
        if (digit < 0) return 0;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// An empty field does not count as zero, so missing text cannot pass for a default route.
bool AllZeros(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

// A file that cannot be opened reads as empty text, which the route parser takes as a table
// without routes. Reading goes on to the end of the stream, since files under /proc do not report
// their length up front.
std::string ReadProcFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Interfaces that are administratively up, have a carrier, and are not loopback.
std::vector<std::string> RunningInterfaces() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return names;
    // The list has an entry for each address, so a name can appear several times; callers only
    // search it, so repeats do no harm.
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
            a->ifa_name != nullptr) {
            names.emplace_back(a->ifa_name);
        }
    }
    freeifaddrs(list);
    return names;
}

// Tells mobile data links by the start of the name, so "wwan0" matches. A name shorter than a
// prefix simply fails to match.
bool IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet", "wwp"}) {
        if (name.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

// The debug format escapes quotes and control characters, so a refused address cannot break up the
// log line; longer text is cut to 200 bytes.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kMax = 200;
    if (text.size() > kMax) return fmt::format("{:?}...", text.substr(0, kMax));
    return fmt::format("{:?}", text);
}

// Starts xdg-open with the address as its only argument; the child is reaped in the
// background so no zombie is left and the caller never waits for the browser.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The game's own descriptors (the preferences database among them) stay with the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A child inherits the calling thread's signal mask; an empty one keeps signals blocked here
    // from staying blocked in the browser.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // Its own process group, so a Ctrl-C meant for the game leaves the browser alone.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The mask and group set above take effect only when their flags are named here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    // argv needs writable char pointers, so both strings are local copies that live until the
    // spawn call returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, which is why rc and not
    // errno goes to strerror.
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning("Application: could not start xdg-open: {}", std::strerror(rc));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means only that the process started; its exit status is collected but not looked at.
    return true;
}

}  // namespace

namespace detail {

// Gathers the interfaces that carry a default route in either table, each name once, IPv4 ones
// first. Taking the tables as text lets it run on any input without touching /proc.
std::vector<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes,
                                                std::string_view ipv6Routes) {
    std::vector<std::string> names;
    auto add = [&](std::string_view name) {
        if (name == "lo") return;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT (hex fields).
    ForEachLine(ipv4Routes, [&](std::string_view line) {
        auto f = Fields(line);
        // Skips the heading and any line too short to hold the mask in field 7.
        if (f.size() < 8 || f[0] == "Iface") return;
        const unsigned flags = ParseHex(f[3]);
        // A default route has a zero destination and a zero mask. Flags of 0003 have the up bit
        // and pass; 0203 also has the reject bit and is left out.
        if (AllZeros(f[1]) && AllZeros(f[7]) && (flags & kRouteUp) && !(flags & kRouteReject)) {
            add(f[0]);
        }
    });
    // Destination PrefixLen Source PrefixLen NextHop Metric RefCnt Use Flags Iface.
    ForEachLine(ipv6Routes, [&](std::string_view line) {
        auto f = Fields(line);
        if (f.size() < 10) return;
        const unsigned flags = ParseHex(f[8]);
        // Here the prefix length takes the mask's place: a zero destination with length 00 covers
        // every address.
        if (AllZeros(f[0]) && AllZeros(f[1]) && (flags & kRouteUp) && !(flags & kRouteReject)) {
            add(f[9]);
        }
    });
    return names;
}

// Accepts by list: a scheme not named below is refused, however well formed the rest is.
bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // Addresses are percent-encoded: raw spaces and control characters mean a malformed or
    // smuggled value.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '+' || c == '-' || c == '.')) return false;
        // Lower-cased so that "HTTPS:" is treated like "https:".
        scheme += static_cast<char>(std::tolower(u));
    }
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") return false;
        // The host part runs from after the slashes to the first slash, question mark or hash:
        // "//host/path" finds the slash at 6 and takes 4 characters. With none found the count is
        // huge and substr stops at the end. "///path" leaves it empty and is refused.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !authority.empty();
    }
    if (scheme == "mailto") return !rest.empty();
    return false;
}

}  // namespace detail

std::string_view Application::version() {
    return MAGPIE_VERSION;
}

NetworkReachability Application::internetReachability() {
    // Checked first, so forced offline mode reads neither the routing tables nor the interfaces.
    if (GetState().offline) return NetworkReachability::NotReachable;
    const auto routed = detail::DefaultRouteInterfaces(ReadProcFile("/proc/net/route"),
                                                       ReadProcFile("/proc/net/ipv6_route"));
    if (routed.empty()) return NetworkReachability::NotReachable;
    const auto running = RunningInterfaces();
    bool carrier = false;
    for (const auto& name : routed) {
        // A default route can outlast its link, so interfaces that are not running are passed
        // over.
        if (std::find(running.begin(), running.end(), name) == running.end()) continue;
        // A single running link that is not mobile data settles the answer at once, while a mobile
        // one is only remembered: with wwan0 and eth0 both routed and running, the result is the
        // local network in either order.
        if (!IsCarrierInterface(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                   : NetworkReachability::NotReachable;
}

void Application::SetOffline(bool offline) {
    GetState().offline = offline;
}

bool Application::isOffline() {
    return GetState().offline;
}

// The check comes before the choice of opener, so a custom one also receives only addresses that
// passed it. The result is whatever the opener returns.
bool Application::OpenURL(std::string_view url) {
    if (!detail::IsOpenableUrl(url)) {
        Log::Warning(
            "Application: refused to open {}: only http, https and mailto addresses "
            "are opened",
            Quoted(url));
        return false;
    }
    const std::string address(url);
    const auto& opener = GetState().opener;
    return opener ? opener(address) : SpawnXdgOpen(address);
}

// Replaces the opener for later calls; an empty function brings xdg-open back.
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    GetState().opener = std::move(opener);
}

}  // namespace engine
