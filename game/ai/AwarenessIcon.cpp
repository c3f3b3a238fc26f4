// The mark is a billboard glyph on a dark disc, so it reads against any wall; it changes only
// when the enemy's state does. The setting and the state's mark are kept between frames, read
// again only when the preferences or the state's class change.
#include "game/ai/AwarenessIcon.h"

#include "engine/objects/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/SpriteRenderer.h"
#include "game/ai/StateMachine.h"
#include "game/art/Icons.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

const engine::Color kQuestionColor{1.0f, 0.85f, 0.2f, 1.0f};
const engine::Color kExclamationColor{1.0f, 0.25f, 0.2f, 1.0f};

}  // namespace

AwarenessIcon::Mark AwarenessIcon::MarkOf(std::string_view stateName) {
    if (Contains(stateName, "Chase") || Contains(stateName, "Attack") ||
        Contains(stateName, "Aggresive") || Contains(stateName, "Siren")) {
        return Mark::Exclamation;
    }
    if (Contains(stateName, "Alert") || Contains(stateName, "Search") ||
        Contains(stateName, "LastKnown") || Contains(stateName, "Hunt")) {
        return Mark::Question;
    }
    return Mark::None;
}

AwarenessIcon* AwarenessIcon::Attach(engine::GameObject& enemyObject, StateMachine& owner) {
    if (engine::Transform* existing = enemyObject.transform().Find(kName)) {
        return existing->gameObject().GetComponent<AwarenessIcon>();
    }
    engine::GameObject* mark = engine::GameObject::Create(kName, &enemyObject.transform());
    mark->transform().SetLocalPosition(engine::Vector3(0.0f, kHeight, 0.0f));
    // The icons are 128 pixels at 100 a unit: a third of that is a mark 0.4 m across.
    mark->transform().SetLocalScale(engine::Vector3(0.32f, 0.32f, 0.32f));
    auto* badge = mark->AddComponent<engine::SpriteRenderer>();
    badge->sprite = art::GetIcon(art::Icon::Disc);
    badge->tint = engine::Color(0.05f, 0.05f, 0.08f, 0.75f);
    badge->billboard = true;
    badge->sortingOrder = 10;
    badge->SetEnabled(false);
    engine::GameObject* glyphObject = engine::GameObject::Create("Glyph", &mark->transform());
    glyphObject->transform().SetLocalScale(engine::Vector3(0.8f, 0.8f, 0.8f));
    auto* glyph = glyphObject->AddComponent<engine::SpriteRenderer>();
    // Both glyphs are painted now, with the enemy, not on the frame the enemy first turns.
    glyph->sprite = art::GetIcon(art::Icon::Question);
    art::GetIcon(art::Icon::Exclamation);
    glyph->billboard = true;
    glyph->sortingOrder = 11;
    glyph->SetEnabled(false);
    auto* icon = mark->AddComponent<AwarenessIcon>();
    icon->machine = &owner;
    icon->badge = badge;
    icon->glyph = glyph;
    return icon;
}

bool AwarenessIcon::ShowMarks() {
    const std::uint64_t generation = engine::PlayerPrefs::Generation();
    if (!showRead_ || generation != showGeneration_) {
        show_ = PreferenceHandler::ShowAwarenessIcons();
        showRead_ = true;
        showGeneration_ = engine::PlayerPrefs::Generation();
    }
    return show_;
}

AwarenessIcon::Mark AwarenessIcon::StateMark(const StateMachine& owner) {
    const IState* state = owner.CurrentState();
    if (state == nullptr) return Mark::None;
    const std::type_info* type = &typeid(*state);
    if (type != markedType_) {
        markedMark_ = MarkOf(StateMachine::StateName(state));
        markedType_ = type;
    }
    return markedMark_;
}

void AwarenessIcon::LateUpdate() {
    const StateMachine* owner = machine.Get();
    Mark mark = Mark::None;
    if (owner != nullptr && ShowMarks()) mark = StateMark(*owner);
    if (mark == shown_) return;
    shown_ = mark;
    engine::SpriteRenderer* g = glyph.Get();
    engine::SpriteRenderer* b = badge.Get();
    if (g == nullptr || b == nullptr) return;
    g->SetEnabled(mark != Mark::None);
    b->SetEnabled(mark != Mark::None);
    if (mark == Mark::None) return;
    const bool alarmed = mark == Mark::Exclamation;
    g->sprite = art::GetIcon(alarmed ? art::Icon::Exclamation : art::Icon::Question);
    g->tint = alarmed ? kExclamationColor : kQuestionColor;
}

}  // namespace game
