// Scripted SDL events through the desktop mapping into the on-screen controls: touches,
// the mouse look and the keyboard layer press the same controls a finger would.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SdlInputMapper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

// Stands in for the game's look area: adds up the drag deltas it is given.
class LookProbe : public Component,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { held = true; }
    // Adds up instead of overwriting, so several drags count together. Nothing resets the sum, and
    // tests compare it with the whole movement since the start.
    void OnDrag(PointerEventData& e) override { total += e.delta; }
    void OnPointerUp(PointerEventData&) override { held = false; }
    bool held = false;
    Vector2 total;
};

constexpr int kW = 1920, kH = 1080;

// Lays out a stick area over the left half of the screen (x 0 to 960), a look area over the right
// half and a jump button inside the look area's bounds. Tests feed SDL events to the mapper, run
// Frame and then read the controls' state.
class SdlInputMapperTest : public WorldTest {
protected:
    void SetUp() override {
        Screen::SetSize(kW, kH);
        EventSystem::EnsureRegistered();
        GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<Canvas>();
        Transform* root = &canvasObject->transform();

        Image* stickArea = Place("StickArea", root, {480, 540}, {960, 1080});
        joystick = stickArea->gameObject().AddComponent<Joystick>();
        RectTransform* base =
            Place("Base", stickArea->rectTransform(), {300, 300}, {200, 200})->rectTransform();
        joystick->background = base;
        look = Place("LookArea", root, {1440, 540}, {960, 1080})
                   ->gameObject()
                   .AddComponent<LookProbe>();
        jump = Place("JumpButton", root, {1700, 200}, {160, 160})
                   ->gameObject()
                   .AddComponent<OnScreenButton>();
        mapper.SetScreen(kW, kH, kW, kH);
        world.Step();
    }
    void TearDown() override { Screen::ResetSize(); }

    Image* Place(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        // The cast relies on CreateWith<RectTransform> above having given the object that kind of
        // transform.
        auto* rt = static_cast<RectTransform*>(&go->transform());
        // Anchoring both corners at the parent's bottom left makes the given centre a distance
        // from that corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go->AddComponent<Image>();
    }

    // Takes pixels counted from the bottom left and converts them to SDL's 0 to 1 range, so py =
    // 270 becomes y = 0.75.
    void Finger(Uint32 type, SDL_FingerID id, float px, float py) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = px / kW;
        e.tfinger.y = 1.0f - py / kH;  // SDL counts from the top
        mapper.Handle(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        mapper.Handle(e);
    }
    // Flush comes before the step so that the step already sees the events handled so far. Checks
    // on the controls belong after this call.
    void Frame() {
        mapper.Flush();
        world.Step();
    }

    SdlInputMapper mapper;
    Joystick* joystick = nullptr;
    LookProbe* look = nullptr;
    OnScreenButton* jump = nullptr;
};

TEST_F(SdlInputMapperTest, TwoFingersHoldTheStickAndDragTheLookAreaAtOnce) {
    Finger(SDL_FINGERDOWN, 7001, 300, 300);
    Finger(SDL_FINGERDOWN, 9002, 1400, 500);
    Frame();
    EXPECT_TRUE(joystick->isHeld());
    EXPECT_TRUE(look->held);

    // The stick moves 50 pixels from the centre of a base 200 wide, half of its radius of 100,
    // hence 0.5. The other finger moves by (30, 20), with up counted as positive.
    Finger(SDL_FINGERMOTION, 7001, 350, 300);
    Finger(SDL_FINGERMOTION, 9002, 1430, 520);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 0.01f);
    EXPECT_NEAR(joystick->Vertical(), 0.0f, 0.01f);
    EXPECT_NEAR(look->total.x, 30.0f, 0.5f);
    EXPECT_NEAR(look->total.y, 20.0f, 0.5f);

    // Lifting the stick's finger leaves the other one looking.
    Finger(SDL_FINGERUP, 7001, 350, 300);
    Frame();
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_TRUE(look->held);
    Finger(SDL_FINGERUP, 9002, 1430, 520);
    Frame();
    EXPECT_FALSE(look->held);
}

TEST_F(SdlInputMapperTest, MovementKeysDeflectTheStickLikeAFinger) {
    struct Case {
        // A zero in the second place means that the case uses one key.
        SDL_Keycode keys[2];
        float x, y;
    } cases[] = {
        {{SDLK_d, 0}, 1.0f, 0.0f},
        {{SDLK_a, 0}, -1.0f, 0.0f},
        {{SDLK_w, SDLK_d}, 0.7071f, 0.7071f},
        {{SDLK_s, 0}, 0.0f, -1.0f},
        {{SDLK_w, SDLK_s}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.keys) {
            if (k) Key(SDL_KEYDOWN, k);
        }
        // Both keys go down before this single frame, so they act together. W with D gives 0.7071
        // on each axis, a deflection of length 1 and not 1.41, while W with S cancels to zero.
        Frame();
        EXPECT_NEAR(joystick->Horizontal(), c.x, 0.01f) << c.keys[0];
        EXPECT_NEAR(joystick->Vertical(), c.y, 0.01f) << c.keys[0];
        for (SDL_Keycode k : c.keys) {
            if (k) Key(SDL_KEYUP, k);
        }
        Frame();
        // The stick must be let go once the keys are up, which also lets the next case start from
        // rest.
        EXPECT_FALSE(joystick->isHeld());
    }
}

TEST_F(SdlInputMapperTest, BoundKeysHoldTheirOnScreenButtonAndReachThePolledKeys) {
    // One key press has to arrive twice: as a hold on the jump button and as a key that game code
    // can poll. The release must clear both.
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(jump->pressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_FALSE(jump->pressed());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlInputMapperTest, RightMouseDragTurnsTheViewThroughTheLookArea) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    // The event carries no pointer position, so its coordinates are zero, a corner outside the
    // look area. The hold must reach the look area all the same.
    mapper.Handle(e);
    Frame();
    EXPECT_TRUE(look->held);
    // SDL_Event is a union, so it is cleared before another member is filled in.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 25;
    e.motion.yrel = -12;  // up on screen
    mapper.Handle(e);
    Frame();
    EXPECT_NEAR(look->total.x, 25.0f, 0.5f);
    // SDL counts y downwards, so a yrel of -12 has to arrive as +12.
    EXPECT_NEAR(look->total.y, 12.0f, 0.5f);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    mapper.Handle(e);
    Frame();
    EXPECT_FALSE(look->held);
}

}  // namespace
}  // namespace engine::test
