// The HUD parts are drawn in creation order: the overlay first so the bar stays readable on it.
#include "game/player/health/PlayerHealthSetup.h"

#include "engine/content/Assets.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/variables/Int.h"
#include "game/player/health/PlayerDamageEffect.h"
#include "game/player/health/PlayerHealth.h"

namespace game::player {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// CreateWith gives the object a RectTransform as its transform, which is what makes the
// static_cast below valid.
RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    // The size delta is added to the span between the anchors. Zero with anchors from 0 to 1 fills
    // the parent, while with coinciding anchors the delta is the whole size.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

// HUD decoration never takes the pointer from the controls beneath it.
engine::Image* AddImage(RectTransform& rt, const engine::Color& color) {
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace

PlayerHealthParts AttachPlayerHealth(GameObject& player, RectTransform& hudCanvas) {
    PlayerHealthParts parts;
    parts.health = player.AddComponent<PlayerHealth>();
    // Find is asked first so that a scene without the asset leaves HealthPowerUp null, which
    // PlayerHealth::SetHealth accepts as no bonus.
    if (engine::Assets::Find("HealthPowerUp")) {
        parts.health->HealthPowerUp =
            engine::Assets::Get<BaseArchitecture::Variables::Int>("HealthPowerUp");
    }

    const Vector2 centre{0.5f, 0.5f};
    RectTransform* root = MakeRect(kPlayerHealthHudName, hudCanvas, Vector2::zero, Vector2::one,
                                   centre, Vector2::zero, Vector2::zero);

    RectTransform* overlay = MakeRect(kDamageOverlayName, *root, Vector2::zero, Vector2::one,
                                      centre, Vector2::zero, Vector2::zero);
    AddImage(*overlay, {1.0f, 0.0f, 0.0f, 0.35f});
    parts.damageOverlay = &overlay->gameObject();
    // Must start inactive: PlayEffect flashes only when the overlay is off.
    parts.damageOverlay->SetActive(false);

    const Vector2 topLeft{0.0f, 1.0f};
    // Anchors and pivot share the top left corner and y points up, so the bar's own corner sits 40
    // units in from the left and 40 down.
    RectTransform* bar = MakeRect(kHealthBarName, *root, topLeft, topLeft, topLeft, {40.0f, -40.0f},
                                  {420.0f, 36.0f});
    AddImage(*bar, {0.0f, 0.0f, 0.0f, 0.5f});
    parts.healthBar = &bar->gameObject();
    // Stretched over the bar and 6 units smaller each way, the fill measures 414 by 30 and leaves
    // a 3 unit border of background.
    RectTransform* fillRect = MakeRect(kHealthFillName, *bar, Vector2::zero, Vector2::one, centre,
                                       Vector2::zero, {-6.0f, -6.0f});
    parts.healthFill = AddImage(*fillRect, {0.85f, 0.1f, 0.1f, 1.0f});
    // The fill amount cuts the image from the right: at 0.75 the left three quarters remain
    // visible.
    parts.healthFill->type = engine::Image::Type::Filled;
    parts.healthFill->fillMethod = engine::Image::FillMethod::Horizontal;
    parts.healthFill->fillOrigin = engine::Image::Left;
    parts.healthFill->SetFillAmount(1.0f);

    // The effect sits on the root because its LateUpdate moves its own transform, and the overlay
    // and bar, as children, shake with it. Its Awake and OnEnable only subscribe to events, so the
    // handles can be filled in afterwards.
    parts.effect = root->gameObject().AddComponent<PlayerDamageEffect>();
    parts.effect->healthFillerImage = parts.healthFill;
    parts.effect->damageOverlayImage = parts.damageOverlay;
    parts.effect->playerHealth = parts.health;
    return parts;
}

}  // namespace game::player
