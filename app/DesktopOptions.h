// Command-line options of the desktop front end (the window, screenshots, the level
// viewer and the render benchmark).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct HeadlessOptions;

struct DesktopOptions {
    /// "WxH" in screen coordinates.
    std::string window = "1280x720";
    bool fullscreen = false;
    /// Renders `frames` frames, writes the last one here and exits.
    std::string screenshot;
    bool viewer = false;
    /// The level to open (0 is the tutorial level); -1 keeps the game's own choice.
    int level = -1;
    /// With --viewer: X, Y, Z, yaw and pitch of the camera's first pose (metres in the level's
    /// space; degrees, yaw 0 looking along +Z, pitch down), instead of one over the whole level.
    std::vector<float> camera;
    bool benchRender = false;
    /// --bench-render through the player's own camera (hand, gun and HUD in view) instead of
    /// a bare camera of its own.
    bool firstPerson = false;
    /// --bench-render with each frame finished before the next is begun (nothing in flight):
    /// the cost of one frame alone, as a window whose swap waits for the frame sees it.
    bool serial = false;
    /// Draws what walls hide as well (the renderer leaves it out by default).
    bool drawHidden = false;
    bool noVsync = false;
    /// "NAME@FRAME": at that frame a finger taps the middle of the on-screen object of that
    /// name (a button, a control), as a player would. For scripted screenshots.
    std::vector<std::string> taps;
    /// "F1@FRAME": a press of that function key at that frame, as a keyboard would.
    std::vector<std::string> keys;
    /// "LevelWin@FRAME" or "LevelFail@FRAME": the level run ends so at that frame, for
    /// screenshots of the result screens.
    std::string phase;

    // Shared with the headless runner's options (see ShareHeadlessOptions).
    /// Frames for --screenshot (default 60) and --bench-render (default 300); 0 otherwise.
    int frames = 0;
    std::string scene;
    std::uint64_t seed = 1;
    bool offline = false;
    std::string contentDir;
    /// Record the session's input and state hashes here (--record); the game then steps
    /// fixed frames paced to real time, so the recording replays headless.
    std::string record;
    std::string stateLog;
    int hashEvery = 60;
    /// The autoplay bot plays in the window, on fixed frames paced to real time, so a
    /// developer can watch it (--autoplay, --autoplay-level, --level-time-limit).
    bool autoplay = false;
    int autoplayLevel = -1;
    double levelTimeLimit = 600.0;
};

void AddDesktopOptions(CLI::App& cli, DesktopOptions& options);

/// Copies the options both front ends read (--frames only when it was given, --scene,
/// --seed, --offline, --content, --record, --state-log, --hash-every and the autoplay options)
/// from the headless options after parsing.
void ShareHeadlessOptions(DesktopOptions& options, const HeadlessOptions& headless,
                          bool framesGiven, bool sceneGiven);

}  // namespace app
