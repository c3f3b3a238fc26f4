// Facts about the running application and the desktop services it may use: its version,
// whether the internet is reachable, and opening a web page in the user's browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Application {
public:
    /// The version the build was made with ("0.1.0").
    static std::string_view version();

    /// NotReachable when offline was requested; otherwise whether some interface other than
    /// loopback is up and carries a default route (IPv4 or IPv6). Reads only local tables —
    /// no traffic — so it is cheap enough to ask before every online action. A mobile data
    /// interface (wwan*, ppp*, rmnet*) counts as the carrier network.
    static NetworkReachability internetReachability();

    /// Main's `--offline` switch: makes internetReachability() report NotReachable so the
    /// no-network paths can be exercised on a connected machine.
    static void SetOffline(bool offline);
    static bool isOffline();

    /// Opens `url` with the desktop's opener (xdg-open), passing the address as one argument
    /// with no shell, and returns without waiting. Only well-formed http, https and mailto
    /// addresses are accepted; anything else is logged and refused. Returns whether the
    /// opener was started (or the installed test opener accepted it).
    static bool OpenURL(std::string_view url);

    /// Replaces the launcher used by OpenURL (headless runs and tests record the address).
    /// An empty function restores xdg-open. Refused addresses never reach it.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
};

namespace detail {
/// The names of the interfaces that carry a usable default route, from the text of
/// /proc/net/route and /proc/net/ipv6_route (either may be empty). Loopback is left out.
std::vector<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes,
                                                std::string_view ipv6Routes);
/// Whether OpenURL accepts `url`.
bool IsOpenableUrl(std::string_view url);
}  // namespace detail

}  // namespace engine
