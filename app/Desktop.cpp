// The desktop loop: events, a frame of the engine, a rendered frame, the swap. The same
// loop serves play, the level viewer, screenshots and the render benchmark.
#include "app/Desktop.h"

#if MAGPIE_HAS_DESKTOP

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/Assets.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "engine/math/Random.h"
#include "engine/content/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/FreeFlyCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlAudioDevice.h"
#include "engine/render/SdlInputMapper.h"
#include "engine/render/SdlMixerAudioBackend.h"
#include "engine/render/Window.h"
#include "engine/render_model/DebugOverlay.h"
#include "engine/ui/RectTransform.h"
#include "game/GameAssetTypes.h"
#include "game/GameplayScene.h"
#include "game/bot/Bot.h"
#include "game/hud/HudBuilder.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/screens/SplashScene.h"

namespace app {

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

bool ParseWindowSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

// The box colliders' extent, and the height of the tallest walls' tops (infinity when
// there are none): roofs above it are cut away in the viewer.
struct LevelBounds {
    engine::Vector3 lo, hi;
    float wallTop = std::numeric_limits<float>::infinity();  // none when there are no walls
    bool found = false;
};

LevelBounds MeasureLevel() {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    std::vector<engine::BoxCollider*> boxes;
    engine::SceneManager::FindObjectsOfType(boxes);
    LevelBounds bounds;
    if (boxes.empty()) return bounds;
    engine::Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::max()};
    engine::Vector3 hi = lo * -1.0f;
    float wallTop = -kNone;
    for (const engine::BoxCollider* b : boxes) {
        const engine::Vector3 p = b->transform().position();
        lo = engine::Vector3::Min(lo, p);
        hi = engine::Vector3::Max(hi, p);
        // Walls: solid boxes taller than a person's reach. A ceiling slab is thin.
        const float height = b->size().y * std::abs(b->transform().lossyScale().y);
        if (!b->isTrigger && height > 2.0f) {
            wallTop =
                std::max(wallTop, b->transform().TransformPoint(b->center()).y + height * 0.5f);
        }
    }
    bounds.lo = lo;
    bounds.hi = hi;
    // A little under the tops, so a ceiling resting on the walls goes too.
    bounds.wallTop = wallTop > -kNone ? wallTop - 0.05f : kNone;
    bounds.found = true;
    return bounds;
}

// Places the viewer's camera over everything that has a box collider; returns the cut-away
// height.
float FrameLevel(engine::Transform& camera) {
    const LevelBounds b = MeasureLevel();
    if (!b.found) return std::numeric_limits<float>::infinity();
    const engine::Vector3 centre = (b.lo + b.hi) * 0.5f;
    const float extent = std::max({b.hi.x - b.lo.x, b.hi.z - b.lo.z, 10.0f});
    camera.SetPosition(centre + engine::Vector3{0, extent * 0.6f, -extent * 0.6f});
    camera.LookAt(centre);
    return b.wallTop;
}

// The render benchmark's camera: one lap at eye height around the level, a fifth of the
// way in from its edges, then along both diagonals, looking where it goes, so the run
// sees every part of the level instead of one wall.
engine::Vector3 FlyThroughPoint(const LevelBounds& b, float t) {
    const float eye = b.lo.y + 1.6f;
    const engine::Vector3 inset = (b.hi - b.lo) * 0.2f;
    const engine::Vector3 a{b.lo.x + inset.x, eye, b.lo.z + inset.z};
    const engine::Vector3 c{b.hi.x - inset.x, eye, b.hi.z - inset.z};
    const engine::Vector3 corners[] = {a, {c.x, eye, a.z}, c, {a.x, eye, c.z}, a, c, {c.x, eye, a.z}, {a.x, eye, c.z}};
    constexpr int kLegs = 7;
    t = std::clamp(t, 0.0f, 1.0f) * kLegs;
    const int leg = std::min(static_cast<int>(t), kLegs - 1);
    return engine::Vector3::Lerp(corners[leg], corners[leg + 1], t - static_cast<float>(leg));
}

void FlyThrough(engine::Transform& camera, const LevelBounds& b, int frame, int frames) {
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
    const engine::Vector3 here = FlyThroughPoint(b, t);
    const engine::Vector3 ahead = FlyThroughPoint(b, std::min(t + 0.01f, 1.0f));
    camera.SetPosition(here);
    if ((ahead - here).sqrMagnitude() > 1e-6f) camera.LookAt(ahead);
}

// Listens where the player's (or the viewer's) eyes are, for positioned sounds.
void MoveListener(engine::Camera* viewer) {
    const engine::Camera* ears = viewer ? viewer : engine::Camera::main();
    if (!ears) return;
    engine::AudioSystem::Instance().backend().SetListener(ears->transform().position(),
                                                          ears->transform().rotation());
}

// Puts the silent back end back before the device closes: the mixer's chunks must be freed
// while the mixer is open, and the engine's audio system outlives this front end.
struct AudioBackendScope {
    ~AudioBackendScope() { engine::AudioSystem::Instance().SetBackend(nullptr); }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct FrameTimes {
    std::vector<double> ms;
    double Percentile(double p) const {
        if (ms.empty()) return 0.0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)];
    }
};

// Screenshots are written as PNG: a name that says otherwise would mislead whoever opens it.
CLI::Validator PngFileName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string extension = std::filesystem::path(text).extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension == ".png") return {};
            return "screenshots are written as PNG: give a file name ending in .png, not '" +
                   text + "'";
        },
        "FILE.png", "png file name");
}

// A whole number naming one of the shipped levels; anything else is refused with the range.
CLI::Validator ShippedLevelNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const int last = game::levels::GameplayScene::LevelCount - 1;
            int level = -1;
            std::size_t used = 0;
            try {
                level = std::stoi(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == text.size() && used > 0 && level >= 0 && level <= last) return {};
            return fmt::format("there are {} levels: give a number from 0 (the tutorial) to {}, "
                               "not '{}'",
                               last + 1, last, text);
        },
        "LEVEL", "shipped level");
}

}  // namespace

void AddDesktopOptions(CLI::App& cli, DesktopOptions& o) {
    cli.add_option("--window", o.window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    cli.add_option("--screenshot", o.screenshot,
                   "Render --frames frames (default 60), save the last as this PNG (a .png file) and exit")
        ->check(PngFileName());
    CLI::Option* viewer = cli.add_flag(
        "--viewer", o.viewer,
        "Level viewer: free-fly camera (W/A/S/D, Q/E, drag to turn), F1 debug drawing, F2 roofs");
    cli.add_option("--level", o.level,
                   fmt::format("Level to open: 0 (the tutorial) to {}",
                               game::levels::GameplayScene::LevelCount - 1))
        ->check(ShippedLevelNumber());
    cli.add_option("--camera", o.camera,
                   "X,Y,Z,YAW,PITCH: with --viewer, the camera starts there (metres; degrees, "
                   "yaw 0 looks along +Z, pitch down) under the ceilings, instead of over the level")
        ->delimiter(',')
        ->expected(5)
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // Each of the five numbers, already split at the commas.
                std::size_t used = 0;
                float value = 0.0f;
                try {
                    value = std::stof(text, &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                if (used == text.size() && used > 0 && std::isfinite(value) &&
                    std::abs(value) <= 1000.0f) {
                    return {};
                }
                return fmt::format("wants five numbers within 1000 of 0, not '{}'", text);
            },
            "X,Y,Z,YAW,PITCH"))
        ->needs(viewer);
    cli.add_flag(
        "--bench-render", o.benchRender,
        "Render --frames frames (default 300) without vsync and print fps and frame times");
    cli.add_flag("--first-person", o.firstPerson,
                 "With --bench-render: fly the player's own camera, hand and gun in view, "
                 "instead of a bare camera");
    cli.add_flag("--serial", o.serial,
                 "With --bench-render: finish each frame before the next begins, instead of "
                 "drawing one frame while the next is prepared");
    cli.add_flag("--draw-hidden", o.drawHidden,
                 "Draw the meshes that walls hide too (to compare pictures with and without "
                 "the culling)");
    cli.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
    cli.add_option("--tap", o.taps,
                   "NAME@FRAME: tap the middle of the on-screen object NAME at frame FRAME "
                   "(repeatable; for scripted screenshots)");
    cli.add_option("--end-level", o.phase,
                   "LevelWin@FRAME or LevelFail@FRAME: end the level run so at that frame "
                   "(for screenshots of the result screens)");
    cli.add_option("--key", o.keys,
                   "Fn@FRAME: press function key Fn at frame FRAME (repeatable; F1 in a level "
                   "draws the AI overlay)");
    cli.footer(engine::SdlInputMapper::DescribeControls());
}

void ShareHeadlessOptions(DesktopOptions& o, const HeadlessOptions& h, bool framesGiven,
                          bool sceneGiven) {
    if (framesGiven) o.frames = h.frames;
    if (sceneGiven) o.scene = h.scene;
    o.seed = h.seed;
    o.offline = h.offline;
    o.contentDir = h.contentDir;
    o.record = h.record;
    o.stateLog = h.stateLog;
    o.hashEvery = h.hashEvery;
    o.autoplay = h.autoplay;
    o.autoplayLevel = h.autoplayLevel;
    o.levelTimeLimit = h.levelTimeLimit;
}

namespace {

// What every mode runs in: the window, the renderer, the sound device and the game booted
// in them with its first scene loaded, plus the viewer's camera when asked for. The game is
// shut down on every way out, before the sound device closes.
class DesktopRun {
public:
    explicit DesktopRun(const DesktopOptions& o) : o_(o) {}
    ~DesktopRun() {
        if (recorder_) recorder_->Finish();
        recorder_.reset();
        if (booted_) ShutdownGame();
    }
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    /// 0 when everything is open and the first scene is loaded, else the exit code (the
    /// reason already printed).
    int Open();
    /// Window events, one engine frame and its picture, left unswapped so it can be captured.
    engine::WindowEvents Draw();
    /// Writes the drawn picture as PNG; a failure is logged.
    bool SaveScreenshot(const std::filesystem::path& file);
    /// Shows the drawn picture; returns the frame's time in milliseconds since Draw began.
    /// In the render benchmark the picture is left drawing and the frame before it is
    /// waited for (see finishedLatencyMs).
    double Present();
    /// The benchmark's last frame: waits until it is drawn; returns the milliseconds waited.
    double FinishLastFrame();
    /// From the start of the frame last seen finished to its end on the GPU, in milliseconds.
    double finishedLatencyMs() const { return finishedLatencyMs_; }
    /// Taps the power-ups screen's PLAY as a finger would and runs frames until the level is
    /// being played (at most `maxFrames`); the benchmark's camera flight starts after it.
    /// False when the screen never went away.
    bool EnterGameplay(int maxFrames);

    engine::Window& window() { return *window_; }
    const engine::Renderer& renderer() const { return renderer_; }
    bool fixedFrames() const { return fixedFrames_; }
    /// The autoplay bot is done playing (there is none without --autoplay).
    bool autoplayFinished() const { return bot_ && bot_->finished(); }
    bool autoplaySucceeded() const { return bot_ && bot_->succeeded(); }

private:
    int OpenWindow();
    int LoadFirstScene();
    void AddViewerCamera();
    void AddBenchCamera();
    void FlyBenchCamera();
    void StepEngine();
    void Tap();

    struct ScriptedTap {
        std::string name;
        int frame = 0;
    };

    const DesktopOptions& o_;
    std::vector<ScriptedTap> taps_;
    struct ScriptedKey {
        int number = 0;
        int frame = 0;
    };
    std::vector<ScriptedKey> keys_;
    struct ScriptedEnd {
        game::GameState state = game::GameState::LevelWin;
        int frame = 0;
    };
    ScriptedEnd endLevel_;
    int drawn_ = 0;
    engine::Vector2 lastTap_;
    bool fixedFrames_ = false;
    // Fixed frame steps on a virtual clock: screenshots, benchmarks and recorded sessions.
    bool steppedClock_ = false;
    std::vector<engine::RecordedPreference> startPreferences_;
    std::optional<RunRecorder> recorder_;
    std::unique_ptr<game::bot::Bot> bot_;
    // Recorded sessions and the watched bot keep to real time: no faster than the fixed step.
    bool pacedToRealTime_ = false;
    std::chrono::steady_clock::time_point pacingStart_;
    long long steppedFrames_ = 0;
    std::unique_ptr<engine::Window> window_;
    engine::Renderer renderer_;
    engine::SdlAudioDevice audio_;
    AudioBackendScope audioScope_;  // after the device: runs before it closes
    engine::SdlInputMapper input_;
    bool booted_ = false;
    engine::Handle<engine::Camera> viewerCamera_;
    bool framed_ = false;
    float cutaway_ = std::numeric_limits<float>::infinity();
    bool cutawayOn_ = true;
    LevelBounds flyBounds_;
    int flownFrames_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
    std::chrono::steady_clock::time_point previousStart_;
    double finishedLatencyMs_ = 0.0;
    double statsMs_ = 0.0;
    int statsFrames_ = 0;
};

int DesktopRun::Open() {
    fixedFrames_ = !o_.screenshot.empty() || o_.benchRender;
    if (!o_.record.empty() && (o_.viewer || o_.level >= 0 || fixedFrames_)) {
        std::cerr << "magpie: --record records a player's session: it does not go with --viewer, "
                     "--level, --screenshot or --bench-render\n";
        return 2;
    }
    if (o_.autoplay && (o_.viewer || o_.level >= 0 || o_.benchRender)) {
        std::cerr << "magpie: --autoplay plays the game from its splash: it does not go with "
                     "--viewer, --level or --bench-render (--autoplay-level picks a level)\n";
        return 2;
    }
    // The bot runs on the same fixed steps as headless, so a seed plays the same game here.
    steppedClock_ = fixedFrames_ || !o_.record.empty() || o_.autoplay;
    pacedToRealTime_ = steppedClock_ && !fixedFrames_;
    for (const std::string& tap : o_.taps) {
        const std::size_t at = tap.rfind('@');
        int frame = -1;
        if (at != std::string::npos && at > 0) {
            try {
                frame = std::stoi(tap.substr(at + 1));
            } catch (const std::exception&) {
                frame = -1;
            }
        }
        if (frame < 1) {
            std::cerr << "magpie: --tap wants NAME@FRAME with a frame from 1, not '" << tap << "'\n";
            return 2;
        }
        taps_.push_back({tap.substr(0, at), frame});
    }
    if (!o_.phase.empty()) {
        const std::size_t at = o_.phase.rfind('@');
        const std::string name = o_.phase.substr(0, at == std::string::npos ? 0 : at);
        int frame = 0;
        if (at != std::string::npos) frame = std::atoi(o_.phase.c_str() + at + 1);
        if ((name != "LevelWin" && name != "LevelFail") || frame < 1) {
            std::cerr << "magpie: --end-level wants LevelWin@FRAME or LevelFail@FRAME, not '"
                      << o_.phase << "'\n";
            return 2;
        }
        endLevel_ = {name == "LevelWin" ? game::GameState::LevelWin : game::GameState::LevelFail,
                     frame};
    }
    for (const std::string& key : o_.keys) {
        int number = 0, frame = 0;
        char tail = 0;
        if (std::sscanf(key.c_str(), "F%d@%d%c", &number, &frame, &tail) != 2 || number < 1 ||
            number > 12 || frame < 1) {
            std::cerr << "magpie: --key wants Fn@FRAME (F1 to F12, a frame from 1), not '" << key
                      << "'\n";
            return 2;
        }
        keys_.push_back({number, frame});
    }
    if (const int failed = OpenWindow()) return failed;
    if (audio_.Open()) {
        engine::AudioSystem::Instance().SetBackend(
            std::make_unique<engine::SdlMixerAudioBackend>());
    }
    if (o_.autoplay && o_.autoplayLevel >= 0) PrepareAutoplayProgress(o_.autoplayLevel);
    if (!o_.record.empty()) startPreferences_ = SnapshotPreferences();
    BootGame({o_.contentDir, o_.offline, o_.seed, false});
    if (o_.autoplay) {
        bot_ = std::make_unique<game::bot::Bot>(AutoplaySettings(o_.autoplayLevel, o_.levelTimeLimit));
    }
    booted_ = true;
    if (const int failed = LoadFirstScene()) return failed;
    if (o_.viewer) AddViewerCamera();
    if (o_.benchRender && !o_.viewer && !o_.firstPerson) AddBenchCamera();
    input_.onPointerLockContext = window_.get();
    input_.onPointerLock = [](bool locked, void* context) {
        static_cast<engine::Window*>(context)->SetPointerLock(locked);
    };
    return 0;
}

int DesktopRun::OpenWindow() {
    engine::WindowSettings settings;
    if (!ParseWindowSize(o_.window, settings.width, settings.height)) {
        std::cerr << "magpie: --window wants WIDTHxHEIGHT, for example 1280x720\n";
        return 2;
    }
    settings.fullscreen = o_.fullscreen;
    settings.vsync = !o_.noVsync && !o_.benchRender;
    // Screenshots and benchmarks are fine without a display: SDL's offscreen driver.
    settings.allowOffscreen = fixedFrames_;
    settings.hidden = fixedFrames_;
    std::string error;
    window_ = engine::Window::Open(settings, &error);
    if (!window_) {
        std::cerr << "magpie: " << error
                  << ".\nRun 'magpie --headless' to play without a window, or set "
                     "SDL_VIDEODRIVER=offscreen to render without a display.\n";
        return 1;
    }
    engine::Log::Info("Window: {}x{} through '{}', {}", window_->drawableWidth(),
                      window_->drawableHeight(), window_->videoDriver(), window_->glDescription());
    if (!renderer_.Init(window_->isGles())) {
        std::cerr << "magpie: the renderer's shaders did not build (see the log above)\n";
        return 1;
    }
    renderer_.cullHiddenByWalls = !o_.drawHidden;
    return 0;
}

int DesktopRun::LoadFirstScene() {
    const bool wantsLevel = o_.viewer || o_.level >= 0;
    std::string scene = o_.scene;
    // A player starts at the splash; the viewer and --level go straight to a level.
    if (wantsLevel) scene = game::levels::GameplayScene::Name;
    if (scene.empty()) scene = game::screens::SplashScene::Name;
    if (!engine::SceneManager::HasScene(scene)) {
        std::cerr << "magpie: unknown scene '" << scene << "'\n";
        return 2;
    }
    // Fixed-frame runs step a virtual clock so they show the same frames every time.
    if (steppedClock_) {
        engine::EngineLoop::SetClock(std::make_unique<engine::VirtualClock>());
    } else {
        engine::EngineLoop::SetClock(std::make_unique<engine::SystemClock>());
    }
    engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    if (!o_.record.empty()) {
        recorder_.emplace(o_.record,
                          DescribeRun(o_.seed, kFixedFrame, true, o_.offline, scene, o_.hashEvery,
                                      std::move(startPreferences_)),
                          o_.stateLog);
    }
    pacingStart_ = std::chrono::steady_clock::now();
    // Held for the session, so the result screens' replay plays the chosen level again.
    if (wantsLevel) game::LevelManager::sessionLevelIndex = std::max(o_.level, 0);
    engine::SceneManager::LoadScene(scene);
    StepEngine();  // performs the load

    if (wantsLevel && engine::SceneManager::FindObjectOfType<game::LevelManager>(true) == nullptr) {
        engine::Log::Warning("No level manager in scene '{}': --level is ignored", scene);
    }
    return 0;
}

void DesktopRun::AddViewerCamera() {
    engine::GameObject* go = engine::GameObject::Create("ViewerCamera");
    go->transform().SetPosition({0, 15, -15});
    go->transform().SetEulerAngles({45, 0, 0});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->farClipPlane = 500.0f;
    // The mini-map's markers are for the map's own camera, as in the player's view.
    camera->cullingMask = ~engine::LayerMask::Of(engine::Layers::Map);
    go->AddComponent<engine::FreeFlyCamera>();
    viewerCamera_ = engine::Handle<engine::Camera>(camera);
    // The viewer looks at the level, not at the player's HUD; F1 adds the colliders.
    renderer_.drawUi = false;
}

void DesktopRun::AddBenchCamera() {
    engine::GameObject* go = engine::GameObject::Create("BenchCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->farClipPlane = 500.0f;
    camera->cullingMask = ~engine::LayerMask::Of(engine::Layers::Map);
    viewerCamera_ = engine::Handle<engine::Camera>(camera);
}

void DesktopRun::FlyBenchCamera() {
    if (!flyBounds_.found) flyBounds_ = MeasureLevel();
    // The player's camera carries the first-person hand and gun with it; the game turns and
    // places it each frame, and the flight then moves it on before the frame is drawn.
    engine::Camera* c = o_.firstPerson ? engine::Camera::main() : viewerCamera_.Get();
    // The bare camera sees what the player's sees: not the mini-map's floor markers.
    if (const engine::Camera* player = engine::Camera::main(); c && player && player != c) {
        c->cullingMask = player->cullingMask;
    }
    if (c && flyBounds_.found) {
        FlyThrough(c->transform(), flyBounds_, flownFrames_++, o_.frames > 0 ? o_.frames : 300);
    }
}

// A finger down on the named object's middle, lifted the next frame: the same path a touch takes.
void DesktopRun::Tap() {
    constexpr int kTapPointer = 90;
    for (const ScriptedTap& tap : taps_) {
        if (tap.frame + 1 == drawn_) engine::Input::QueuePointerUp(kTapPointer, lastTap_);
        if (tap.frame != drawn_) continue;
        engine::GameObject* target = engine::GameObject::Find(tap.name);
        auto* rect = target ? dynamic_cast<engine::RectTransform*>(&target->transform()) : nullptr;
        if (rect == nullptr || !target->activeInHierarchy()) {
            engine::Log::Warning("--tap: no on-screen '{}' at frame {}", tap.name, tap.frame);
            continue;
        }
        engine::Canvas::ForceUpdateCanvases();
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        lastTap_ = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        engine::Input::QueuePointerDown(kTapPointer, lastTap_);
    }
}

void DesktopRun::StepEngine() {
    if (steppedClock_) {
        if (pacedToRealTime_) {
            const auto due = pacingStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(kFixedFrame * static_cast<double>(steppedFrames_)));
            std::this_thread::sleep_until(due);
        }
        engine::EngineLoop::StepVirtual(steppedFrames_++ == 0 ? 0.0 : kFixedFrame);
        if (recorder_) recorder_->AfterFrame();
    } else {
        engine::EngineLoop::RunFrame();
    }
}

engine::WindowEvents DesktopRun::Draw() {
    frameStart_ = std::chrono::steady_clock::now();
    for (const ScriptedKey& key : keys_) {
        if (key.frame == drawn_ + 1) engine::Window::QueueFunctionKey(key.number);
    }
    engine::WindowEvents events;
    window_->PumpEvents(input_, events);
    if (events.quit) return events;
    if (events.focusLost) input_.ReleaseAll();
    // A phone may kill a backgrounded app without any quit, so both save preferences.
    if (events.focusLost || events.focusGained) {
        engine::EngineLoop::NotifyApplicationFocus(events.focusGained);
    }
    if (events.enteredBackground) engine::EngineLoop::NotifyApplicationPause(true);
    if (events.enteredForeground) engine::EngineLoop::NotifyApplicationPause(false);
    if (events.toggleDebugDraw && o_.viewer) renderer_.debugDraw = !renderer_.debugDraw;
    // F1 shows what the enemies sense: their volumes, rays, paths and states (in the viewer
    // with the colliders).
    if (events.toggleDebugDraw) engine::DebugOverlay::SetEnabled(o_.viewer ? renderer_.debugDraw
                                                                           : !engine::DebugOverlay::enabled());
    if (events.toggleCutaway && o_.viewer) cutawayOn_ = !cutawayOn_;
    if (events.toggleStats) renderer_.showStats = !renderer_.showStats;

    ++drawn_;
    Tap();
    // Between frames, like the headless runner: the bot reads the settled frame and queues input.
    if (bot_ && !bot_->finished()) bot_->Think();
    if (endLevel_.frame == drawn_) game::GameManager::InvokeChangeGameState(endLevel_.state);
    StepEngine();
    if (o_.viewer && !framed_ && engine::Time::frameCount() >= 3) {
        framed_ = true;
        if (engine::Camera* c = viewerCamera_.Get()) {
            if (o_.camera.size() == 5) {
                // A chosen view stands in the rooms: their ceilings stay (F2 takes them off).
                cutaway_ = MeasureLevel().wallTop;
                cutawayOn_ = false;
                c->transform().SetPosition({o_.camera[0], o_.camera[1], o_.camera[2]});
                c->transform().SetEulerAngles({o_.camera[4], o_.camera[3], 0.0f});
            } else {
                cutaway_ = FrameLevel(c->transform());
            }
        }
    }
    if (o_.benchRender && !o_.viewer) FlyBenchCamera();
    renderer_.cutawayHeight = cutawayOn_ ? cutaway_ : std::numeric_limits<float>::infinity();
    MoveListener(viewerCamera_.Get());
    renderer_.onlyCamera = viewerCamera_.Get();
    renderer_.RenderFrame(window_->drawableWidth(), window_->drawableHeight());
    // F12 in any mode: into the pictures folder.
    if (events.screenshot) {
        SaveScreenshot(engine::FrameCapture::NextScreenshotPath(engine::Paths::PicturesDir()));
    }
    return events;
}

namespace {

// The centre of a shown on-screen control in screen pixels, or nothing.
std::optional<engine::Vector2> ShownControlCentre(const char* name) {
    engine::GameObject* control = engine::GameObject::Find(name);
    if (!control || !control->activeInHierarchy()) return std::nullopt;
    auto* rect = dynamic_cast<engine::RectTransform*>(&control->transform());
    if (!rect) return std::nullopt;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return engine::Vector2{(corners[0].x + corners[2].x) * 0.5f,
                           (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace

bool DesktopRun::EnterGameplay(int maxFrames) {
    constexpr int kPointer = 0;
    bool down = false;
    bool tapped = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        const std::optional<engine::Vector2> play = ShownControlCentre(game::hud::kPlayButtonName);
        if (tapped && !play) {
            flownFrames_ = 0;
            return true;
        }
        if (play && !tapped) {
            if (down) {
                engine::Input::QueuePointerUp(kPointer, *play);
                tapped = true;
            } else {
                engine::Input::QueuePointerDown(kPointer, *play);
            }
            down = !down;
        }
        if (Draw().quit) return false;
        Present();
    }
    return false;
}

bool DesktopRun::SaveScreenshot(const std::filesystem::path& file) {
    std::string error;
    const auto picture = renderer_.Capture(window_->drawableWidth(), window_->drawableHeight());
    if (!engine::FrameCapture::WritePng(picture, file, &error)) {
        engine::Log::Error("Screenshot failed: {}", error);
        return false;
    }
    engine::Log::Info("Screenshot saved to {}", file.string());
    return true;
}

double DesktopRun::Present() {
    window_->SwapBuffers();
    if (o_.benchRender && o_.serial) {
        window_->FinishFrame();
        finishedLatencyMs_ = MillisecondsSince(frameStart_);
    } else if (o_.benchRender) {
        // One frame in flight, as a game on a GPU runs: the rasteriser draws this frame while
        // the next is prepared, and this returns once the frame before it is finished.
        if (window_->FinishPreviousFrame()) {
            finishedLatencyMs_ = MillisecondsSince(previousStart_);
        }
        previousStart_ = frameStart_;
    } else if (fixedFrames_) {
        // Captured frames are whole frames: nothing left queued on the GPU.
        window_->FinishFrame();
    }
    const double ms = MillisecondsSince(frameStart_);
    statsMs_ += ms;
    if (++statsFrames_ >= 30) {
        const double avg = statsMs_ / statsFrames_;
        renderer_.statsText =
            fmt::format("{:.0f} fps  {:.2f} ms\n{} draw calls  {} triangles", 1000.0 / avg, avg,
                        renderer_.stats().drawCalls, renderer_.stats().triangles);
        statsMs_ = 0.0;
        statsFrames_ = 0;
    }
    return ms;
}

double DesktopRun::FinishLastFrame() {
    const auto start = std::chrono::steady_clock::now();
    window_->FinishFrame();
    finishedLatencyMs_ = MillisecondsSince(previousStart_);
    return MillisecondsSince(start);
}

// Play and the viewer: until the window is closed. A watched bot's run ends a few seconds after
// the bot is done (the result screen stays up meanwhile), with the bot's exit code.
int RunInteractive(DesktopRun& run) {
    constexpr int kLingerFrames = 180;
    int lingered = 0;
    for (;;) {
        if (run.Draw().quit) return 0;
        run.Present();
        if (run.autoplayFinished() && ++lingered >= kLingerFrames) {
            return run.autoplaySucceeded() ? 0 : 1;
        }
    }
}

// --screenshot: `frames` frames on the virtual clock, the last one saved. With --autoplay the
// run fails as the bot's does when the bot lost a level by then.
int RunScreenshot(DesktopRun& run, int frames, const std::string& file) {
    for (int frame = 1;; ++frame) {
        if (run.Draw().quit) return 0;
        if (frame >= frames) {
            const bool botLost = run.autoplayFinished() && !run.autoplaySucceeded();
            return run.SaveScreenshot(file) && !botLost ? 0 : 1;
        }
        run.Present();
    }
}

// --bench-render: `frames` frames without vsync, seen by a camera flying round the level, each
// finished on the GPU while the next is prepared (never more than one in flight); then the
// mean fps, the percentiles of the time between finished frames and of each frame's own time
// from its start to its end on the GPU, on stdout (a --screenshot given too saves the last
// frame).
int RunRenderBench(DesktopRun& run, int frames, const DesktopOptions& o) {
    FrameTimes times;     // from one finished frame to the next
    FrameTimes latency;   // from a frame's start to its end on the GPU
    times.ms.reserve(static_cast<std::size_t>(frames));
    latency.ms.reserve(static_cast<std::size_t>(frames));
    long long drawCalls = 0;
    long long triangles = 0;
    long long hidden = 0;
    // Timed frames are the level being played, HUD and all, not the screen before it.
    if (!run.EnterGameplay(600)) {
        engine::Log::Warning("bench-render: the level never started; timing what is on screen");
    }
    for (int frame = 1; frame <= frames; ++frame) {
        if (run.Draw().quit) break;
        if (frame == frames && !o.screenshot.empty() && !run.SaveScreenshot(o.screenshot)) {
            return 1;
        }
        const double ms = run.Present();
        if (frame > 1) {  // the first frame loads the scene
            times.ms.push_back(ms);
            drawCalls += run.renderer().stats().drawCalls;
            triangles += run.renderer().stats().triangles;
            hidden += run.renderer().stats().hiddenByWalls;
        }
        if (frame > 2) latency.ms.push_back(run.finishedLatencyMs());  // frame - 1's
    }
    // The last frame counts once it is drawn too.
    const double lastWait = run.FinishLastFrame();
    if (!times.ms.empty()) {
        times.ms.back() += lastWait;
        latency.ms.push_back(run.finishedLatencyMs());
    }
    const auto n = std::max<std::size_t>(times.ms.size(), 1);
    double total = 0.0;
    for (double ms : times.ms) total += ms;
    const double fps = total > 0 ? 1000.0 * static_cast<double>(times.ms.size()) / total : 0.0;
    std::cout << fmt::format(
                     "bench-render: level={} view={} size={}x{} frames={} fps={:.1f} (mean, "
                     "frames finished, {}) p50={:.3f}ms p95={:.3f}ms p99={:.3f}ms "
                     "latency p50={:.3f}ms p95={:.3f}ms p99={:.3f}ms drawcalls={:.1f} "
                     "triangles={:.0f} hidden={:.1f}",
                     o.level, o.firstPerson ? "first-person" : "flying",
                     run.window().drawableWidth(), run.window().drawableHeight(), times.ms.size(),
                     fps, o.serial ? "serial" : "one in flight", times.Percentile(0.5),
                     times.Percentile(0.95), times.Percentile(0.99),
                     latency.Percentile(0.5), latency.Percentile(0.95), latency.Percentile(0.99),
                     static_cast<double>(drawCalls) / n, static_cast<double>(triangles) / n,
                     static_cast<double>(hidden) / n)
              << std::endl;
    return 0;
}

}  // namespace

int RunDesktop(const DesktopOptions& o) {
    DesktopRun run(o);
    if (const int failed = run.Open()) return failed;
    if (o.benchRender) return RunRenderBench(run, o.frames > 0 ? o.frames : 300, o);
    if (!o.screenshot.empty()) return RunScreenshot(run, o.frames > 0 ? o.frames : 60, o.screenshot);
    return RunInteractive(run);
}

}  // namespace app

#endif  // MAGPIE_HAS_DESKTOP
