/*
 * Assembles a first-person gun and its touch control out of game objects created at run time, with
 * no prefab involved. The gun hangs under the camera, while the component that fires it sits on
 * the player and reaches back to the muzzle through pointers set here. The fire button is wired
 * separately: its press goes through a handler stored on the button's own object. A button made by
 * BuildFireButton does nothing on a press until it is also passed to AttachFireButton.
 */
#include "game/player/weapon/WeaponRig.h"

#include "engine/content/Assets.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelLibrary.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/art/Icons.h"
#include "game/persistence/variables/Bool.h"
#include "game/player/weapon/ShootUiHandler.h"
#include "game/player/weapon/Weapon.h"

namespace game::player {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds a one-shot burst that stays silent until something plays it. At speed 3 and a lifetime of
// 0.08 s a particle travels about 0.24 units, so the flash stays close to the muzzle.
engine::ParticleSystem* MuzzleFlash(engine::Transform& muzzle) {
    GameObject* go = GameObject::Create("MuzzleFlash", &muzzle);
    auto* flash = go->AddComponent<engine::ParticleSystem>();
    flash->main.playOnAwake = false;
    flash->main.sprite = art::GetIcon(art::Icon::Disc);
    flash->main.duration = 0.1f;
    flash->main.startLifetime = 0.08f;
    flash->main.startSpeed = 3.0f;
    flash->main.startSize = 0.05f;
    flash->main.startColor = Color(1.0f, 0.8f, 0.3f);
    // With a zero rate the burst below is the sole source of particles: 10 of them at time 0 of a
    // play.
    flash->emission.rateOverTime = 0.0f;
    flash->emission.bursts.push_back({0.0f, 10});
    return flash;
}

}  // namespace

// The gun is a child of the camera, so it follows the view without any per-frame code. The Weapon
// goes on the player instead, and its muzzle fields are filled only after AddComponent returns, so
// they are not yet set while the component is being added.
Weapon* AttachWeapon(GameObject& player, engine::Transform& camera) {
    GameObject* gun = GameObject::Create(kGunName, &camera);
    gun->transform().SetLocalPosition(Vector3(0.28f, -0.26f, 0.55f));
    // The library may have no "gun" description. The fallback is a dark box stretched along z, so
    // the weapon is still visible and the rest of the rig is the same either way.
    if (auto description = engine::ModelLibrary::Get("gun")) {
        GameObject* model = engine::ModelBuilder::Build(description, gun->transform(), "Model", gun->layer());
        model->transform().SetLocalPosition(Vector3(0.0f, -0.1f, 0.0f));
    } else {
        GameObject* model = GameObject::Create("Model", &gun->transform());
        model->transform().SetLocalScale(Vector3(0.07f, 0.1f, 0.32f));
        model->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, Color(0.18f, 0.18f, 0.2f));
    }
    // Parented to the gun and not to the model, so neither the model's offset nor the box's scale
    // moves it. In camera space it ends up at (0.28, -0.24, 0.75), the sum of the two local
    // positions.
    GameObject* muzzle = GameObject::Create(kMuzzleName, &gun->transform());
    muzzle->transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.2f));

    auto* weapon = player.AddComponent<Weapon>();
    weapon->MuzzleTransform = &muzzle->transform();
    weapon->MuzzleParticles = MuzzleFlash(muzzle->transform());
    return weapon;
}

ShootUiHandler* AttachFireButton(engine::OnScreenButton& button) {
    GameObject& go = button.gameObject();
    // A button that already has a handler is returned as it is. Going on would add a second meter
    // and a second press listener, and one press would then reach the handler twice.
    if (auto* existing = go.GetComponent<ShootUiHandler>()) return existing;
    GameObject* fill = GameObject::CreateWith<engine::RectTransform>(kShootFillName, &go.transform());
    auto* rect = static_cast<engine::RectTransform*>(&fill->transform());
    rect->SetAnchors(Vector2::zero, Vector2::one);
    // The anchors stretch the meter to the button's size and this adds 16 units to each dimension,
    // so a 150-unit button gets a 166-unit ring that shows around its edge.
    rect->SetSizeDelta(Vector2(16.0f, 16.0f));
    rect->SetAnchoredPosition(Vector2::zero);
    // A ring round the button's disc, like the hand's energy meter: a filled image with no
    // sprite would cover the button with a solid square.
    auto* meter = fill->AddComponent<engine::Image>();
    meter->sprite = art::GetIcon(art::Icon::Ring);
    meter->color = Color(1.0f, 0.6f, 0.25f, 0.95f);
    meter->type = engine::Image::Type::Filled;
    meter->fillMethod = engine::Image::FillMethod::Radial360;
    meter->fillOrigin = engine::Image::Radial360Top;
    // The meter lies over the button, so it must not take the touches meant for it.
    meter->raycastTarget = false;

    auto* handler = go.AddComponent<ShootUiHandler>();
    handler->FillImage = meter;
    handler->FireButton = &button;
    // The variable is optional: without the asset the handler's field keeps its default value.
    if (engine::Assets::Find("IsShootPowerUp")) {
        handler->IsShootPowerUp = engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsShootPowerUp");
    }
    // The listener lives in the button and may outlast the handler, so it holds a handle and does
    // nothing once the handler is gone.
    const engine::Handle<ShootUiHandler> target(*handler);
    button.onPress.AddListener([target] {
        if (ShootUiHandler* h = target.Get()) h->OnFireButtonPressed();
    });
    return handler;
}

engine::OnScreenButton* BuildFireButton(engine::Transform& canvas) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(kFireButtonName, &canvas);
    auto* rect = static_cast<engine::RectTransform*>(&go->transform());
    // Both anchors sit in the bottom right corner, so the button keeps its distance from that
    // corner at any canvas size: its centre is 160 units in from the right edge and 600 up.
    rect->SetAnchors(Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f));
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(Vector2(150.0f, 150.0f));
    rect->SetAnchoredPosition(Vector2(-160.0f, 600.0f));
    auto* image = go->AddComponent<engine::Image>();
    image->color = Color(1.0f, 0.45f, 0.35f, 0.45f);
    return go->AddComponent<engine::OnScreenButton>();
}

}  // namespace game::player
