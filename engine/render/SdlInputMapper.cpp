// The desktop's input mapping. Synthetic pointers go through the same event system as
// touches, so the on-screen controls cannot tell a key from a finger.
#include "engine/render/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Joystick.h"

namespace engine {

namespace {

// Turns SDL events into queued Input pointer and key events, in drawable pixels with the origin at
// the bottom left. Handle sorts the events: fingers and the mouse pass through as pointers, while
// keys are queued and also go to SetKey, which presses bound buttons with synthetic pointers.
// Movement keys only set flags there, and Flush later turns them into one joystick drag, so it has
// to run after the events are handled. Looking is another synthetic pointer, held by the right
// button or the pointer lock. Each held flag pairs a queued press with its release.
constexpr std::int64_t kNoFinger = -1;

struct KeyPair {
    SDL_Keycode sdl;
    KeyCode key;
};

constexpr KeyPair kKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_SPACE, KeyCode::Space},         {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},  {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},       {SDLK_TAB, KeyCode::Tab},
    {SDLK_BACKSPACE, KeyCode::Backspace},
};

// Takes the midpoint of two opposite corners, and as radius half the shorter side: a 200 by 120
// rectangle gives 60. Returns false without touching the outputs when the object's transform is
// not a RectTransform; radius may be null.
bool CentreOf(const GameObject& go, Vector2& centre, float* radius) {
    const auto* rt = dynamic_cast<const RectTransform*>(&go.transform());
    if (!rt) return false;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    centre = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    if (radius) *radius = std::min(std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)) * 0.5f;
    return true;
}

}  // namespace

SdlInputMapper::SdlInputMapper() {
    std::fill(std::begin(fingers_), std::end(fingers_), kNoFinger);
    // Object names of the HUD's controls.
    bindings = {
        {KeyCode::Space, "JumpButton"},     {KeyCode::LeftShift, "SprintButton"},
        {KeyCode::C, "CrouchButton"},       {KeyCode::E, "InteractButton"},
        {KeyCode::Q, "HandButton"},         {KeyCode::F, "FireButton"},
        {KeyCode::R, "BeamButton"},         {KeyCode::B, "BagPackButton"},
        {KeyCode::Return, "DepositButton"}, {KeyCode::Escape, "PauseButton"},
    };
    // Both arrays run parallel to bindings: entry i tells whether button i is pressed and where
    // its pointer went down.
    buttonHeld_.assign(bindings.size(), false);
    buttonPosition_.assign(bindings.size(), Vector2{});
}

std::string SdlInputMapper::DescribeControls() {
    SdlInputMapper defaults;
    std::string text =
        "Keyboard and mouse: W/A/S/D or arrows move (the on-screen joystick), hold the right "
        "mouse button and move to look (Tab locks the pointer for mouse look), left click "
        "or touch presses on-screen controls";
    for (const ButtonBinding& b : defaults.bindings) {
        // Matched to the default bindings by position, so this table must keep the order of the
        // constructor's list; a binding past its end prints as "?".
        static constexpr const char* kNames[] = {"Space", "Shift", "C", "E",     "Q",
                                                 "F",     "R",     "B", "Enter", "Escape"};
        const std::size_t i = static_cast<std::size_t>(&b - defaults.bindings.data());
        text += std::string(", ") + (i < std::size(kNames) ? kNames[i] : "?") + " " + b.objectName;
    }
    text += "; F1 AI overlay in a level (colliders in the viewer), F2 roofs on/off (viewer), F3 "
            "frame stats, F12 screenshot.";
    return text;
}

// Letters, digits and function keys are mapped by their offset in the range, so SDLK_c, 2 past
// SDLK_a, becomes KeyCode::A + 2. This needs KeyCode to number those runs without gaps. The rest
// is looked up in kKeys, and a key found nowhere gives None, which Handle drops.
KeyCode SdlInputMapper::MapKey(std::int32_t sdl) {
    if (sdl >= SDLK_a && sdl <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdl - SDLK_a));
    }
    if (sdl >= SDLK_0 && sdl <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdl - SDLK_0));
    }
    if (sdl >= SDLK_F1 && sdl <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdl - SDLK_F1));
    }
    for (const KeyPair& k : kKeys) {
        if (k.sdl == sdl) return k.key;
    }
    return KeyCode::None;
}

// Sizes are raised to at least 1, so a zero-sized window cannot cause a division by zero. The
// scales are drawable pixels per window unit: a 2560-wide drawable in a 1280-wide window gives 2.
void SdlInputMapper::SetScreen(int drawableWidth, int drawableHeight, int windowWidth,
                               int windowHeight) {
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    scaleX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, windowWidth));
    scaleY_ = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, windowHeight));
}

// Scales and flips y, as window y grows downwards: with scale 2 and a drawable 1440 high, window
// point (100, 50) becomes (200, 1340).
Vector2 SdlInputMapper::ToPixels(float windowX, float windowY) const {
    return {windowX * scaleX_, static_cast<float>(drawableHeight_) - windowY * scaleY_};
}

// Maps SDL's finger ids to the slots 0 to 9, which serve as pointer ids. Only a finger going down
// may claim a free slot; a move or lift of an unknown finger, or an eleventh finger, gets -1 and
// is ignored.
int SdlInputMapper::FingerSlot(std::int64_t fingerId, bool create) {
    for (int i = 0; i < 10; ++i) {
        if (fingers_[i] == fingerId) return i;
    }
    if (!create) return -1;
    for (int i = 0; i < 10; ++i) {
        if (fingers_[i] == kNoFinger) {
            fingers_[i] = fingerId;
            return i;
        }
    }
    return -1;
}

bool SdlInputMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) return true;  // more fingers than tracked, or an unknown one
            // Touch coordinates are fractions of the window, top-left origin.
            const Vector2 p{e.tfinger.x * static_cast<float>(drawableWidth_),
                            (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
            if (down) {
                Input::QueuePointerDown(slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Input::QueuePointerMove(slot, p);
            } else {
                Input::QueuePointerUp(slot, p);
                // Freed only after the up event is queued, so the next finger down can take this
                // pointer id.
                fingers_[slot] = kNoFinger;
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; the finger events above already cover
            // them, so taking both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT && !pointerLocked_) {
                const Vector2 p =
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (down) {
                    Input::QueuePointerDown(kMousePointerId, p);
                } else {
                    Input::QueuePointerUp(kMousePointerId, p);
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                // Recorded even while the pointer is locked, because SetKey checks it on unlocking
                // to decide whether the look press goes on.
                rightButton_ = down;
                if (!pointerLocked_) {
                    if (down) {
                        LookPress();
                    } else {
                        LookRelease();
                    }
                }
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (lookHeld_) {
                // Relative motion is scaled like positions, with y negated because pixel y grows
                // upwards.
                LookMove(static_cast<float>(e.motion.xrel) * scaleX_,
                         -static_cast<float>(e.motion.yrel) * scaleY_);
            }
            if (!pointerLocked_) {
                Input::QueuePointerMove(kMousePointerId, ToPixels(static_cast<float>(e.motion.x),
                                                                  static_cast<float>(e.motion.y)));
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would queue further downs for a held key and flip the pointer lock on
            // each repeat.
            if (e.key.repeat) return true;
            const bool down = e.type == SDL_KEYDOWN;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (down) {
                Input::QueueKeyDown(key);
            } else {
                Input::QueueKeyUp(key);
            }
            SetKey(key, down);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Releases for keys and buttons let go while another window has the focus may not
            // arrive here, so everything held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return true;
        default:
            return false;
    }
}

// Movement keys just update the direction flags and mark the joystick dirty for Flush. The lock
// key acts on its press alone, and any other key presses or releases the buttons bound to it.
void SdlInputMapper::SetKey(KeyCode key, bool down) {
    switch (key) {
        case KeyCode::W:
        case KeyCode::UpArrow:
            up_ = down;
            joystickDirty_ = true;
            return;
        case KeyCode::S:
        case KeyCode::DownArrow:
            down_ = down;
            joystickDirty_ = true;
            return;
        case KeyCode::A:
        case KeyCode::LeftArrow:
            left_ = down;
            joystickDirty_ = true;
            return;
        case KeyCode::D:
        case KeyCode::RightArrow:
            right_ = down;
            joystickDirty_ = true;
            return;
        default:
            break;
    }
    if (key == pointerLockKey && down) {
        pointerLocked_ = !pointerLocked_;
        if (onPointerLock) onPointerLock(pointerLocked_, onPointerLockContext);
        // Locking holds the look pointer down without a mouse button; unlocking lifts it unless
        // the right button still holds it.
        if (pointerLocked_ && !lookHeld_) LookPress();
        if (!pointerLocked_ && !rightButton_) LookRelease();
        return;
    }
    // The list of bindings can change size after construction; the parallel arrays are resized
    // here before they are indexed, with all buttons counted as not held.
    if (buttonHeld_.size() != bindings.size()) {
        buttonHeld_.assign(bindings.size(), false);
        buttonPosition_.assign(bindings.size(), Vector2{});
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].key != key) continue;
        // Each binding has a pointer id of its own, so several buttons can be held at once:
        // binding 2 uses kFirstButtonPointer + 2.
        const int pointer = kFirstButtonPointer + static_cast<int>(i);
        if (down && !buttonHeld_[i]) {
            GameObject* go = GameObject::Find(bindings[i].objectName);
            Vector2 centre;
            // Without a control to press, the button is not marked held, so the key's release
            // queues no stray pointer up.
            if (!go || !CentreOf(*go, centre, nullptr)) continue;
            buttonHeld_[i] = true;
            buttonPosition_[i] = centre;
            Input::QueuePointerDown(pointer, centre);
        } else if (!down && buttonHeld_[i]) {
            buttonHeld_[i] = false;
            // Lifts where the press happened, without looking the control up again, as it may have
            // moved or gone since.
            Input::QueuePointerUp(pointer, buttonPosition_[i]);
        }
    }
}

Joystick* SdlInputMapper::FindJoystick() {
    joystickScratch_.clear();
    SceneManager::FindObjectsOfType(joystickScratch_);
    for (Joystick* j : joystickScratch_) {
        if (j->isActiveAndEnabled()) return j;
    }
    return nullptr;
}

// Opposite keys cancel out: left and right together give x = 0, and with no vertical key the stick
// is released. Otherwise the stick is pressed at its centre once, and later changes of direction
// only move that pointer.
void SdlInputMapper::Flush() {
    if (!joystickDirty_) return;
    joystickDirty_ = false;
    const float x = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    const float y = (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f);
    if (x == 0.0f && y == 0.0f) {
        if (joystickHeld_) {
            Input::QueuePointerUp(kJoystickPointer, joystickCentre_);
            joystickHeld_ = false;
        }
        return;
    }
    if (!joystickHeld_) {
        Joystick* stick = FindJoystick();
        if (!stick) return;
        RectTransform* base = stick->background.Get();
        // The press is centred on the stick's background when it has one, else on the joystick
        // object itself; centre and radius are kept until release.
        GameObject& target = base ? base->gameObject() : stick->gameObject();
        if (!CentreOf(target, joystickCentre_, &joystickRadius_)) return;
        Input::QueuePointerDown(kJoystickPointer, joystickCentre_);
        joystickHeld_ = true;
    }
    // Diagonals stay inside the stick's circle; full deflection on each axis alone.
    const float len = std::sqrt(x * x + y * y);
    // With a radius of 60 the reach is 90: right alone drags by (90, 0), right and up by about
    // (64, 64). The length cannot be zero here, as that case returned above.
    const float reach = joystickRadius_ * 1.5f;
    Input::QueuePointerMove(kJoystickPointer, {joystickCentre_.x + x / len * reach,
                                               joystickCentre_.y + y / len * reach});
}

// Presses at lookAnchor, given as fractions of the drawable: (0.5, 0.5) is its centre. Does
// nothing while already held, so the right button and the lock share one press.
void SdlInputMapper::LookPress() {
    if (lookHeld_) return;
    lookPosition_ = {lookAnchor.x * static_cast<float>(drawableWidth_),
                     lookAnchor.y * static_cast<float>(drawableHeight_)};
    Input::QueuePointerDown(kLookPointer, lookPosition_);
    lookHeld_ = true;
}

void SdlInputMapper::LookMove(float dx, float dy) {
    lookPosition_ += Vector2{dx, dy} * lookScale;
    Input::QueuePointerMove(kLookPointer, lookPosition_);
    // Keep the synthetic finger on the look area: lift and press again near the anchor.
    const Vector2 anchor{lookAnchor.x * static_cast<float>(drawableWidth_),
                         lookAnchor.y * static_cast<float>(drawableHeight_)};
    // A fifth of the shorter side: 288 pixels on a 2560 by 1440 drawable.
    const float limit = 0.2f * static_cast<float>(std::min(drawableWidth_, drawableHeight_));
    if ((lookPosition_ - anchor).magnitude() > limit) {
        Input::QueuePointerUp(kLookPointer, lookPosition_);
        // Cleared first, since LookPress returns at once while the pointer counts as held.
        lookHeld_ = false;
        LookPress();
    }
}

void SdlInputMapper::LookRelease() {
    if (!lookHeld_) return;
    Input::QueuePointerUp(kLookPointer, lookPosition_);
    lookHeld_ = false;
}

// Real fingers and the mouse are cancelled, whereas the synthetic joystick, look and button
// pointers are lifted where they last stood. A Flush still pending afterwards finds no direction
// and no held stick, so it queues nothing.
void SdlInputMapper::ReleaseAll() {
    for (int i = 0; i < 10; ++i) {
        if (fingers_[i] != kNoFinger) Input::QueuePointerCancel(i);
        fingers_[i] = kNoFinger;
    }
    Input::QueuePointerCancel(kMousePointerId);
    if (joystickHeld_) Input::QueuePointerUp(kJoystickPointer, joystickCentre_);
    joystickHeld_ = false;
    up_ = down_ = left_ = right_ = false;
    rightButton_ = false;
    // The lock itself outlasts this call, so its look press stays down too and mouse motion keeps
    // turning the view afterwards.
    if (!pointerLocked_) LookRelease();
    for (std::size_t i = 0; i < buttonHeld_.size(); ++i) {
        if (buttonHeld_[i])
            Input::QueuePointerUp(kFirstButtonPointer + static_cast<int>(i), buttonPosition_[i]);
        buttonHeld_[i] = false;
    }
}

}  // namespace engine
