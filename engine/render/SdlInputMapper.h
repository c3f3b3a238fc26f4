// SDL events into the engine's input: touches become pointers with their own ids (several
// at once), the mouse is one more pointer, and a keyboard-and-mouse layer presses the same
// on-screen controls a finger would (W/A/S/D drag the joystick, the right mouse button or
// pointer lock drags the look area, keys press named on-screen buttons), so play behaves
// the same on a desktop and on a touch screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

class Joystick;
class OnScreenButton;

class SdlInputMapper {
public:
    /// A key that presses the on-screen button on the object of this name while held.
    struct ButtonBinding {
        KeyCode key;
        std::string objectName;
    };

    /// Pointer ids of the synthetic pointers; far from finger ids (0, 1, ...) and the mouse.
    static constexpr int kJoystickPointer = 100;
    static constexpr int kLookPointer = 101;
    static constexpr int kFirstButtonPointer = 102;

    SdlInputMapper();

    /// Drawable size in pixels and window size in screen coordinates (they differ on
    /// high-density screens).
    void SetScreen(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    /// Feeds one event; returns false for events it does not handle.
    bool Handle(const SDL_Event& event);
    /// After the frame's events: moves the joystick's pointer if the keys changed.
    void Flush();
    /// Lifts every synthetic and real pointer (focus lost, scene change).
    void ReleaseAll();

    /// The key bindings, listed by --help and the README.
    std::vector<ButtonBinding> bindings;
    /// Where the look drag starts, as a fraction of the screen from the bottom-left: on the look
    /// area above and left of the HUD's buttons, so the finger never presses one of them (a
    /// press on the interact button would collect the loot or open the door in view).
    Vector2 lookAnchor{0.62f, 0.65f};
    /// Pixels of look drag per pixel of mouse motion.
    float lookScale = 1.0f;
    /// The key that toggles pointer lock (mouse look without holding a button).
    KeyCode pointerLockKey = KeyCode::Tab;
    bool pointerLocked() const { return pointerLocked_; }
    /// Called when the pointer lock toggles, so the window can hide and trap the cursor.
    void (*onPointerLock)(bool locked, void* context) = nullptr;
    void* onPointerLockContext = nullptr;

    /// The engine key for an SDL keycode, KeyCode::None for keys the game does not read.
    static KeyCode MapKey(std::int32_t sdlKeycode);
    /// One line per binding for --help: "W/A/S/D move, right mouse drag look, ...".
    static std::string DescribeControls();

private:
    Vector2 ToPixels(float windowX, float windowY) const;
    int FingerSlot(std::int64_t fingerId, bool create);
    void LookPress();
    void LookMove(float dx, float dy);
    void LookRelease();
    void SetKey(KeyCode key, bool down);
    Joystick* FindJoystick();

    int drawableWidth_ = 1, drawableHeight_ = 1;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    std::int64_t fingers_[10];
    bool up_ = false, down_ = false, left_ = false, right_ = false;
    bool joystickHeld_ = false;
    bool joystickDirty_ = false;
    Vector2 joystickCentre_;
    float joystickRadius_ = 0.0f;
    bool lookHeld_ = false;
    bool pointerLocked_ = false;
    bool rightButton_ = false;
    Vector2 lookPosition_;
    std::vector<bool> buttonHeld_;
    std::vector<Vector2> buttonPosition_;
    std::vector<Joystick*> joystickScratch_;
    std::vector<OnScreenButton*> buttonScratch_;
};

}  // namespace engine
