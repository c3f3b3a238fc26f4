// SDL window and GL context creation: OpenGL ES 3.0 first, desktop 3.3 core second.
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/system/Log.h"
#include "engine/render/SdlInputMapper.h"

namespace engine {

// Opens an SDL window with a GL context, turns SDL's event queue into per-frame flags and mapper
// input, and paces frames with GL fences. Open fills in the handles held here, and the sizing,
// swapping and fence calls rely on them. The struct owns the window, the context and at most one
// fence; its destructor releases them, so a failed Open cleans up the same way as a normal close.
// The fence carries state from one FinishPreviousFrame to the next, and FinishFrame clears it.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    /// The fence after the last frame FinishPreviousFrame let go unfinished.
    GLsync pending = nullptr;
    void DropPending() {
        // Deleting a fence does not wait for it. Clearing the pointer lets this run again, as it
        // does when the destructor follows FinishFrame.
        if (pending) glDeleteSync(pending);
        pending = nullptr;
    }
    ~Impl() {
        // The fence belongs to the context, so it goes while the context still exists; the context
        // goes before its window, and the video subsystem last.
        DropPending();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Matches whole driver names, which Open takes to mean that nobody would see the window.
bool IsHeadlessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* name;
};

// In order of preference: Open stops at the first entry that yields a context.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

void SetContextAttributes(const ContextRequest& r) {
    // Attributes persist between attempts, so the reset keeps one request's settings from leaking
    // into the next.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No pass uses a stencil; without one the software rasteriser's depth test and clear
    // need not keep the stencil bits, which it does for every fragment.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

// Each failure returns through `fail`, which fills `error` if given; destroying the half-built
// Window then undoes whatever had been set up.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no display could be opened (") + SDL_GetError() + ")");
    }
    auto window = std::unique_ptr<Window>(new Window());
    // Made only after SDL_InitSubSystem succeeded, because the destructor's SDL_QuitSubSystem must
    // pair with exactly one successful init.
    window->impl_ = std::make_unique<Impl>();
    const char* driver = SDL_GetCurrentVideoDriver();
    window->driver_ = driver ? driver : "";
    const bool askedForDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Setting SDL_VIDEODRIVER to any value counts as asking, so a scripted run can use a headless
    // driver without allowOffscreen.
    if (IsHeadlessDriver(window->driver_) && !askedForDriver && !settings.allowOffscreen) {
        return fail("no display could be opened (SDL found only its '" + window->driver_ +
                    "' video driver)");
    }
    // Touch screens deliver touches as touches; the mouse is a pointer of its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Fullscreen here takes the desktop's own resolution instead of switching the display mode.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::string lastError;
    for (const ContextRequest& request : kRequests) {
        // SDL reads the attributes when it creates the window as well as the context, so they are
        // set first and each request gets a new window.
        SetContextAttributes(request);
        SDL_Window* sdlWindow =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        if (!sdlWindow) {
            // Only the last attempt's error survives into the final message.
            lastError = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (!context) {
            lastError = std::string(request.name) + ": " + SDL_GetError();
            SDL_DestroyWindow(sdlWindow);
            continue;
        }
        window->impl_->window = sdlWindow;
        window->impl_->context = context;
        // Asks the context that SDL_GL_CreateContext has just made current; epoxy cannot answer
        // without one.
        window->gles_ = !epoxy_is_desktop_gl();
        break;
    }
    if (!window->impl_->context) {
        return fail("no OpenGL ES 3.0 or OpenGL 3.3 context could be created (" + lastError + ")");
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->glDescription_ =
        std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    // The swap interval applies to the current context, so this has to follow its creation.
    window->SetVsync(settings.vsync);
    return window;
}

Window::~Window() = default;

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

void Window::QueueFunctionKey(int number) {
    // The offsets below hold only for F1 to F12, whose key codes and scancodes are consecutive: 3
    // gives F1 + 2, which is F3.
    if (number < 1 || number > 12) return;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        // Zeroing leaves `repeat` at 0, which PumpEvents requires before it acts on a press.
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_F1 + (number - 1);
        e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (number - 1));
        SDL_PushEvent(&e);
    }
}

void Window::PumpEvents(SdlInputMapper& mapper, WindowEvents& out) {
    out = WindowEvents{};
    // The mapper gets the sizes before any event, so positions in this batch are not scaled by old
    // ones.
    mapper.SetScreen(drawableWidth(), drawableHeight(), windowWidth(), windowHeight());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            out.quit = true;
            continue;
        }
        // Auto-repeat is ignored, so holding a key toggles once. The event still goes on to the
        // mapper below.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F1) out.toggleDebugDraw = true;
            if (e.key.keysym.sym == SDLK_F2) out.toggleCutaway = true;
            if (e.key.keysym.sym == SDLK_F3) out.toggleStats = true;
            if (e.key.keysym.sym == SDLK_F12) out.screenshot = true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out.focusLost = true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            out.focusGained = true;
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
            out.enteredBackground = true;
        }
        if (e.type == SDL_APP_DIDENTERFOREGROUND ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            out.enteredForeground = true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // A resize in mid-queue takes effect at once, so the events after it are mapped with
            // the new size.
            mapper.SetScreen(drawableWidth(), drawableHeight(), windowWidth(), windowHeight());
        }
        mapper.Handle(e);
    }
    // Runs once per pump, after the queue is empty, even if no event arrived.
    mapper.Flush();
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::FinishFrame() {
    // Everything submitted is complete after this, so the pending fence has nothing left to tell.
    // The next FinishPreviousFrame then returns false.
    glFinish();
    impl_->DropPending();
}

bool Window::FinishPreviousFrame() {
    // The first call stores fence A and returns false; the second stores B, waits for A and
    // returns true.
    GLsync previous = impl_->pending;
    // The fence goes in before the flush so that it is submitted too; the later wait passes no
    // flush flag and relies on this.
    impl_->pending = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the rasteriser starts on this frame now
    if (!previous) return false;
    constexpr GLuint64 kSecond = 1000000000ull;
    // A timeout only starts another one-second wait; any other result, a failed wait included,
    // ends the loop.
    while (glClientWaitSync(previous, 0, kSecond) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(previous);
    return true;
}

void Window::SetVsync(bool on) {
    // An interval of 0 swaps at once; -1 asks for adaptive sync, and SDL returns non-zero where
    // that is not supported.
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive vsync where offered, plain vsync otherwise; drivers without either run free.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::SetPointerLock(bool on) {
    // SDL keeps this mode for the whole process, not per window, so neither this nor pointerLocked
    // uses the window handle.
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

bool Window::pointerLocked() const {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

unsigned Window::id() const {
    return SDL_GetWindowID(impl_->window);
}

}  // namespace engine
