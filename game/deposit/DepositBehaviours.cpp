// Wiring a built deposit machine: the number display sits on the machine's front panel, the
// face above it, the glitch over the panel.
#include "game/deposit/DepositBehaviours.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/system/Log.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"
#include "game/deposit/DepositMachine.h"
#include "game/items/LootSprites.h"
#include "game/levels/PrefabRegistry.h"

namespace game::deposit {

namespace {

using engine::GameObject;
using engine::Vector3;

// Twice the largest deposit offset plus an item's width.
constexpr float kHopperReach = 1.4f;

GameObject* Child(GameObject& machine, const char* name) {
    engine::Transform* child = machine.transform().Find(name);
    if (child == nullptr) {
        engine::Log::Error("Deposit machine " + machine.name + " has no " + name + " child");
        return nullptr;
    }
    return &child->gameObject();
}

}  // namespace

void AttachDepositMachine(GameObject& machine) {
    if (machine.GetComponent<DepositMachine>() != nullptr) return;
    auto* component = machine.AddComponent<DepositMachine>();
    if (GameObject* lever = Child(machine, kLeverName)) {
        component->depositLever = &lever->transform();
        // Down until the player's approach wakes the machine.
        Vector3 rest = lever->transform().localPosition();
        rest.y = component->depositLeverEndPosition;
        lever->transform().SetLocalPosition(rest);
    }
    if (GameObject* point = Child(machine, kDepositPointName)) {
        component->depositPoint = &point->transform();
    }
    if (GameObject* display = Child(machine, kDisplayName)) {
        GameObject* amount = GameObject::Create(kAmountName, &display->transform());
        // The panel faces +Z; text reads along its right axis, so it is turned to face out.
        amount->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.02f));
        amount->transform().SetLocalEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
        auto* text = amount->AddComponent<engine::TextMesh>();
        text->billboard = false;
        text->fontSize = 0.2f;
        component->depositAmount = text;

        GameObject* emoji = GameObject::Create(kEmojiName, &machine.transform());
        emoji->transform().SetPosition(display->transform().position() + Vector3(0, 0.45f, 0.05f));
        auto* face = emoji->AddComponent<engine::SpriteRenderer>();
        face->billboard = true;
        component->emojiSprite = face;

        GameObject* glitch = GameObject::Create(kGlitchName, &display->transform());
        glitch->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.03f));
        auto* noise = glitch->AddComponent<engine::SpriteRenderer>();
        noise->sprite = items::GlitchSprite();
        noise->sortingOrder = 1;
        glitch->SetActive(false);
        component->glitchGIF = glitch;
    }
    component->emojiSprites = {items::FaceSprite(false), items::FaceSprite(true)};
    // Deposited items land up to half a unit off the drop point: the hopper catches them all.
    if (GameObject* hopper = Child(machine, kHopperName)) {
        if (auto* volume = hopper->GetComponent<engine::BoxCollider>()) {
            const Vector3 size = volume->size();
            volume->SetSize(Vector3(std::max(size.x, kHopperReach), std::max(size.y, 0.3f),
                                    std::max(size.z, kHopperReach)));
        }
    }

    if (GameObject* approach = Child(machine, kApproachTriggerName)) {
        auto* wake = approach->AddComponent<MachineActiveTrigger>();
        wake->depositMachine = component;
    }
    if (GameObject* area = Child(machine, kDepositTriggerName)) {
        area->AddComponent<ItemDepositTrigger>();
    }
}

void RegisterDepositBehaviours() {
    levels::PrefabRegistry::AddBehaviour(
        "depositMachine",
        [](GameObject& machine, const levels::LevelPlacement&) { AttachDepositMachine(machine); });
}

}  // namespace game::deposit
