// The developer keys the window answers itself (the rest go to the input mapper): each
// raises its own flag for one pump only, and key repeats raise nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/SdlInputMapper.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

class WindowEventsTest : public RenderTest {
protected:
    WindowEvents Press(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        SDL_PushEvent(&e);
        WindowEvents events;
        window()->PumpEvents(mapper, events);
        return events;
    }
    SdlInputMapper mapper;
};

TEST_F(WindowEventsTest, FunctionKeysRaiseTheirFlagOnce) {
    struct Case {
        SDL_Keycode key;
        bool WindowEvents::*flag;
    };
    const Case cases[] = {
        {SDLK_F1, &WindowEvents::toggleDebugDraw},
        {SDLK_F2, &WindowEvents::toggleCutaway},
        {SDLK_F3, &WindowEvents::toggleStats},
        {SDLK_F12, &WindowEvents::screenshot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        const WindowEvents pressed = Press(c.key);
        for (const Case& other : cases) {
            EXPECT_EQ(pressed.*(other.flag), other.flag == c.flag) << SDL_GetKeyName(other.key);
        }
        EXPECT_FALSE(pressed.quit);
        EXPECT_FALSE(Press(c.key, /*repeat=*/true).*(c.flag));
        WindowEvents next;
        window()->PumpEvents(mapper, next);
        EXPECT_FALSE(next.*(c.flag));
    }
}

}  // namespace
}  // namespace engine::test
