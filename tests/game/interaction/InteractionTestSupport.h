// Fixture and stand-ins for interaction tests: a journal of the hub's, the tutorial's and the
// sound manager's events, fake interactables and loot, and boxes for the rays to hit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/ICollectableTarget.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/interaction/Interactor.h"
#include "game/levels/DoorInteractionBinding.h"
#include "game/levels/PrefabRegistry.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {

/// Every notification the interaction code raises, as text in the order raised.
struct Journal {
    // Tests compare this whole list when the order between different kinds of event matters, and
    // use With or Last when one kind is enough.
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    /// The lines that start with `prefix`.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // Searching backwards from position 0 can match only at the very start of the line.
            // With "button:" the line "button:off" is taken, while "hover:enter button:" is not.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    // Gives an empty string when no line has the prefix. Comparing the result with "crosshair:off"
    // therefore fails if no crosshair event was raised, so silence does not pass for an off event.
    std::string Last(const std::string& prefix) const {
        auto all = With(prefix);
        return all.empty() ? std::string() : all.back();
    }
};

/// An interactable that writes its callbacks into the journal under its object's name.
class FakeInteractable : public engine::Component, public IInteractable {
public:
    // Null until a test sets it; callbacks that arrive before then are dropped without a word.
    Journal* journal = nullptr;
    // The bag transform handed over by the latest interaction, or null if there was none. It is
    // kept even when no journal is set.
    engine::RectTransform* lastBag = nullptr;
    void OnHoverEnter() override { Write("enter"); }
    void OnHoverExit() override { Write("exit"); }
    void OnInteract(engine::RectTransform* bag) override {
        lastBag = bag;
        Write("interact");
    }
    void OnTouch(engine::Transform*) override { Write("touch"); }

protected:
    // Enter, exit, interact and touch share the prefix "hover:", so With("hover:") returns them
    // all in order. An interaction with an object called Drawer reads "hover:interact Drawer".
    void Write(const char* what) {
        if (journal != nullptr)
            journal->Add(std::string("hover:") + what + " " + gameObject().name);
    }
};

/// Loot as the interactor sees it: an interactable that knows whether it is collected.
class FakeCollectable : public engine::Component, public ICollectableTarget {
public:
    Journal* journal = nullptr;
    // Set directly by the test. The callbacks do not change it, so being interacted with does not
    // make this loot collected.
    bool collected = false;
    bool IsCollected() const override { return collected; }
    void OnHoverEnter() override { Write("enter"); }
    void OnHoverExit() override { Write("exit"); }
    void OnInteract(engine::RectTransform*) override { Write("interact"); }
    void OnTouch(engine::Transform*) override { Write("touch"); }

private:
    void Write(const char* what) {
        if (journal != nullptr)
            journal->Add(std::string("hover:") + what + " " + gameObject().name);
    }
};

// SetUp runs the base fixture first, then empties the static tables, then subscribes the writers.
// TearDown goes the other way round and empties the tables before the base fixture takes its part
// down.
class InteractionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetInteractionStatics();
        using engine::Delegate;
        // The writers turn each flag into text with its own prefix. They capture the fixture and
        // use it as owner, with a different key for each event.
        InteractionSystemEvent::OnInteractCrossHair.Subscribe(Delegate<void(bool)>(
            this, "crosshair",
            [this](bool s) { journal.Add(s ? "crosshair:on" : "crosshair:off"); }));
        InteractionSystemEvent::OnInteractButton.Subscribe(Delegate<void(bool)>(
            this, "button", [this](bool s) { journal.Add(s ? "button:on" : "button:off"); }));
        SoundManager::PlaySound.Subscribe(Delegate<void(std::string)>(
            this, "sound", [this](const std::string& name) { journal.Add("sound:" + name); }));
        InteractionTutorialEvents::OnInteractDoor.Subscribe(
            Delegate<void()>(this, "door", [this] { journal.Add("tutorial:InteractDoor"); }));
        InteractionTutorialEvents::OnDoorOpen.Subscribe(
            Delegate<void()>(this, "open", [this] { journal.Add("tutorial:DoorOpen"); }));
        InteractionTutorialEvents::OnCrosshairItem.Subscribe(
            Delegate<void()>(this, "item", [this] { journal.Add("tutorial:CrosshairItem"); }));
    }

    void TearDown() override {
        ResetInteractionStatics();
        GameTest::TearDown();
    }

    // Door bindings and prefab behaviours are held in static tables that would carry over from one
    // test to the next. Clearing them on both sides of a test means neither an earlier test nor a
    // later one sees foreign entries.
    static void ResetInteractionStatics() {
        DoorInteractionBinding::Clear();
        levels::PrefabRegistry::ClearBehaviours();
    }

    /// A solid box centred at `position` on `layer`.
    engine::GameObject* Box(const std::string& name, engine::Vector3 position,
                            engine::Vector3 size = {1, 1, 1}, int layer = engine::Layers::Default) {
        // Position and layer are set before the collider is added, so the collider appears in its
        // final place and on its final layer.
        engine::GameObject* go = world.Create(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>(engine::Vector3::zero, size);
        return go;
    }

    Journal journal;
};

}  // namespace game::test
