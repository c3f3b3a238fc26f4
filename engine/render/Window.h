// The desktop window and its OpenGL context. Callers see no SDL or GL types: the front
// end and the tests talk to the window through this class only.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Magpie";
    /// Size in screen coordinates; the drawable may be larger on high-density screens.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    /// Waits for the display's refresh on every swap; off for benchmarks.
    bool vsync = true;
    /// A window that is never shown (render tests, screenshots on a desktop).
    bool hidden = false;
    /// When SDL finds no display it falls back to its offscreen driver by itself; that
    /// counts as "no display" unless this is set or SDL_VIDEODRIVER asked for it.
    bool allowOffscreen = false;
};

class SdlInputMapper;

/// What the front end itself reacts to in one frame's events.
struct WindowEvents {
    bool quit = false;
    bool toggleDebugDraw = false;  // F1
    bool toggleCutaway = false;    // F2
    bool toggleStats = false;      // F3
    bool screenshot = false;       // F12
    bool focusLost = false;
    bool focusGained = false;
    bool enteredBackground = false;  // minimised, or the OS moved the app to the background
    bool enteredForeground = false;
};

class Window {
public:
    /// Opens a window with an OpenGL ES 3.0 context, or a desktop 3.3 core one when ES is
    /// not offered. Nothing (and `error` set to a sentence for the player) when no display
    /// or no context can be had. Only one window exists at a time.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels of the drawable area (what the renderer fills and screenshots read).
    int drawableWidth() const;
    int drawableHeight() const;
    /// True when the context is OpenGL ES (shaders pick their version line from this).
    bool isGles() const { return gles_; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen"...).
    const std::string& videoDriver() const { return driver_; }
    /// "OpenGL ES 3.2 Mesa ... / llvmpipe", for the start-up log line.
    const std::string& glDescription() const { return glDescription_; }

    /// Window size in screen coordinates (input coordinates use these).
    int windowWidth() const;
    int windowHeight() const;

    /// Drains SDL's queue: input goes to `mapper` (which also learns the current sizes),
    /// front-end keys and quit requests to `out`.
    void PumpEvents(SdlInputMapper& mapper, WindowEvents& out);
    /// Puts a press and release of function key F`number` (1-12) on the event queue, as a
    /// keyboard would: the next PumpEvents sees it. For scripted runs.
    static void QueueFunctionKey(int number);

    void SwapBuffers();
    /// Waits until the GPU has drawn everything asked of it so far. Without it a software
    /// driver queues frames faster than it draws them: timings read low and memory grows.
    void FinishFrame();
    /// Ends a frame without waiting for it: the GPU draws it while the caller prepares the
    /// next one. Returns once the frame before it is drawn, so at most one frame is ever
    /// queued and memory stays flat. False when there was no frame before it.
    bool FinishPreviousFrame();
    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    /// Mouse relative mode (pointer lock): the cursor hides and motion arrives as deltas.
    void SetPointerLock(bool on);
    bool pointerLocked() const;
    /// The SDL window id, so event routing can tell this window's events apart.
    unsigned id() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool gles_ = false;
    std::string driver_;
    std::string glDescription_;
};

}  // namespace engine
