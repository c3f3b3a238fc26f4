// Widget builders for the screens.
#include "game/screens/ScreenWidgets.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game::screens {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Assembles the screens' widgets from a few primitives. MakeRect and MakeFullRect create child
// objects, AddImage and AddText put graphics on them, and the bar and button builders combine the
// two. Decorative parts have raycastTarget switched off, so that presses reach the button
// background behind them.
GameObject* MakeCanvas(std::string_view name, int sortingOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(std::string(name));
    // Halfway between matching width and matching height, so neither dimension alone decides the
    // scale.
    go->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

RectTransform* MakeRect(std::string_view name, engine::Transform& parent, Vector2 anchor,
                        Vector2 offset, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(std::string(name), &parent);
    auto* rect = static_cast<RectTransform*>(&go->transform());
    // With both anchors on one point the size delta is the real size, and the rectangle does not
    // stretch with its parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return rect;
}

RectTransform* MakeFullRect(std::string_view name, engine::Transform& parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(std::string(name), &parent);
    auto* rect = static_cast<RectTransform*>(&go->transform());
    // Anchors on opposite corners make the rectangle follow its parent; the size delta is then the
    // difference from the parent's size, so zero covers it exactly.
    rect->SetAnchors(Vector2::zero, Vector2::one);
    rect->SetSizeDelta(Vector2::zero);
    rect->SetAnchoredPosition(Vector2::zero);
    return rect;
}

engine::Image* AddImage(RectTransform& rect, const engine::Color& color) {
    auto* image = rect.gameObject().AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* AddText(RectTransform& rect, std::string_view text, int fontSize,
                      engine::TextAnchor alignment) {
    auto* label = rect.gameObject().AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

engine::Image* MakeProgressBar(std::string_view name, engine::Transform& parent, Vector2 anchor,
                               Vector2 offset, Vector2 size) {
    RectTransform* track = MakeRect(name, parent, anchor, offset, size);
    AddImage(*track, {0.12f, 0.12f, 0.15f, 1.0f})->raycastTarget = false;
    // Being a child of the track, the fill takes its size and is drawn over it.
    RectTransform* fillRect = MakeFullRect("Fill", *track);
    engine::Image* fill = AddImage(*fillRect, {0.95f, 0.75f, 0.2f, 1.0f});
    fill->raycastTarget = false;
    // The fill amount acts on a Filled image: from the left origin, 0.25 shows the left quarter.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = engine::Image::Left;
    fill->SetFillAmount(0.0f);
    return fill;
}

engine::Button* MakeButton(std::string_view name, engine::Transform& parent, Vector2 anchor,
                           Vector2 offset, Vector2 size, std::string_view caption,
                           const engine::Color& color) {
    RectTransform* rect = MakeRect(name, parent, anchor, offset, size);
    engine::Image* background = AddImage(*rect, color);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = background;
    // AddLeadingIcon finds the caption by the object name "Text", so the two must change together.
    AddText(*MakeFullRect("Text", *rect), caption, 48);
    return button;
}

void AddLeadingIcon(engine::Button& button, std::shared_ptr<const engine::Sprite> icon,
                    const engine::Color& tint) {
    auto& rect = static_cast<RectTransform&>(button.transform());
    // The height is read from the size delta, which holds for MakeButton's single-point anchors
    // but not for a stretched button. At height 120 the icon is 60 wide with a pad of 30: its
    // centre lies 60 from the left edge, and it spans 30 to 90.
    const float size = rect.sizeDelta().y * 0.5f;
    const float pad = size * 0.5f;
    RectTransform* iconRect = MakeRect("Icon", rect, {0.0f, 0.5f}, {pad + size * 0.5f, 0.0f},
                                       {size, size});
    engine::Image* image = AddImage(*iconRect, tint);
    image->sprite = std::move(icon);
    image->raycastTarget = false;
    // Only the caption's left edge moves, to 90 in that example, while its right edge stays on the
    // button's. A button without such a child just gets the icon.
    if (engine::Transform* caption = rect.Find("Text")) {
        // The caption centres in what the icon leaves.
        static_cast<RectTransform*>(caption)->SetOffsetMin({pad + size, 0.0f});
    }
}

}  // namespace game::screens
