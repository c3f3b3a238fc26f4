// The level's respawner and ghost, found or made next to its point groups.
#include "game/ai/respawn/RespawnBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelLibrary.h"
#include "game/ai/respawn/EnemyRespawner.h"
#include "game/ai/respawn/GhostEnabler.h"
#include "game/ai/respawn/GhostTeacher.h"
#include "game/ai/respawn/TeacherGhostHandling.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/PrefabRegistry.h"

namespace game::ai {

namespace {

constexpr const char* kEnemyKinds[] = {"butler", "scout", "swarmer"};

// Collects the direct children in hierarchy order; deeper descendants are not included.
std::vector<engine::Handle<engine::Transform>> Children(engine::Transform& group) {
    std::vector<engine::Handle<engine::Transform>> out;
    for (int i = 0; i < group.childCount(); ++i) out.emplace_back(group.GetChild(i));
    return out;
}

// An EnemyRespawner already on the group marks the level as served, so later enemies of the same
// level add nothing.
void AddRespawner(engine::Transform& content) {
    engine::Transform* group = content.Find(levels::LevelBuilder::EnemySpawnPointsName);
    if (group == nullptr || group->gameObject().GetComponent<EnemyRespawner>() != nullptr) return;
    group->gameObject().AddComponent<EnemyRespawner>()->spawnPoints = Children(*group);
}

// One flight loop whose event laughs every time round.
constexpr const char* kGhostController = "anim/TeacherGhost";

// A flight needs a start and a different end, hence the minimum of two points. The GhostEnabler on
// the group is the mark that the ghost has already been made.
void AddGhost(engine::Transform& content) {
    engine::Transform* group = content.Find(levels::LevelBuilder::GhostPointsName);
    if (group == nullptr || group->childCount() < 2 ||
        group->gameObject().GetComponent<GhostEnabler>() != nullptr) {
        return;
    }
    engine::GameObject* ghost = engine::GameObject::Create("TeacherGhost", &content);
    // Switched off before any component is added, so TeacherGhostHandling does not start a flight
    // while its points are still empty.
    ghost->SetActive(false);
    if (auto model = engine::ModelLibrary::Get("ghost")) {
        engine::ModelBuilder::Build(model, ghost->transform(), "Model", ghost->layer());
    } else {
        // Without a "ghost" model, a pale half-transparent capsule takes its place.
        ghost->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule,
                                                  engine::Color(0.85f, 0.9f, 1.0f, 0.5f));
    }
    ghost->AddComponent<TeacherGhostHandling>()->points = Children(*group);
    // Before the laugh: it hooks itself onto this animator's "TeacherLaugh" event.
    auto* animator =
        ghost->AddComponent<engine::Animator>(engine::AnimatorController::Load(kGhostController));
    // The laugh's handler, registered when the ghost first appears, then takes no allocation.
    animator->ReserveEventHandlers(1);
    ghost->AddComponent<GhostTeacher>();
    // The timer sits on the group and not on the ghost, because the ghost deactivates itself after
    // each flight and could not wake itself again.
    group->gameObject().AddComponent<GhostEnabler>()->teacherGhost = ghost;
}

// The enemy sits at Content/Enimies/<enemy>.
void AddLevelServices(engine::GameObject& enemy) {
    // Climbs two levels from the enemy to reach the content root. An enemy placed less deep has no
    // such root, and the level then gets no services from it.
    engine::Transform* enemies = enemy.transform().parent();
    engine::Transform* content = enemies != nullptr ? enemies->parent() : nullptr;
    if (content == nullptr) return;
    AddRespawner(*content);
    AddGhost(*content);
}

}  // namespace

// The behaviour runs for every enemy built of these kinds; the checks in AddRespawner and AddGhost
// turn that into one set of services per level.
void RegisterRespawnBehaviours() {
    for (const char* kind : kEnemyKinds) {
        levels::PrefabRegistry::AddBehaviour(
            kind, [](engine::GameObject& object, const levels::LevelPlacement&) {
                AddLevelServices(object);
            });
    }
}

}  // namespace game::ai
