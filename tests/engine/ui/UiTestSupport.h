// Shared set-up for UI tests: a screen of a chosen size, an overlay canvas with the
// reference-resolution scaler, and a one-line way to place a rectangle.
#pragma once

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
};

inline RectTransform* MakeRect(const char* name, Transform* parent, const RectSpec& spec) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(spec.anchorMin, spec.anchorMax);
    rt->SetPivot(spec.pivot);
    rt->SetSizeDelta(spec.sizeDelta);
    rt->SetAnchoredPosition(spec.anchoredPosition);
    return rt;
}

/// A rectangle centred at `center` (canvas units from the canvas's lower-left corner)
/// with an Image that takes the pointer.
inline Image* MakeTarget(const char* name, Transform* parent, Vector2 center, Vector2 size) {
    RectTransform* rt =
        MakeRect(name, parent, {Vector2::zero, Vector2::zero, {0.5f, 0.5f}, center, size});
    return rt->gameObject().AddComponent<Image>();
}

class UiTest : public WorldTest {
public:
    void SetUp() override { Screen::SetSize(1920, 1080); }
    void TearDown() override { Screen::ResetSize(); }

    Canvas* MakeCanvas(const char* name = "Canvas", float match = 0.0f) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        go->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        return go->AddComponent<Canvas>();
    }

    /// One pointer gesture: down, moves through the points, up at the last one.
    void Gesture(int pointer, std::initializer_list<Vector2> points, bool stepEach = true) {
        const Vector2* first = points.begin();
        Input::QueuePointerDown(pointer, *first);
        if (stepEach) world.Step();
        for (const Vector2* p = first + 1; p < points.end(); ++p) {
            Input::QueuePointerMove(pointer, *p);
            if (stepEach) world.Step();
        }
        Input::QueuePointerUp(pointer, *(points.end() - 1));
        world.Step();
    }
};

}  // namespace engine::test
