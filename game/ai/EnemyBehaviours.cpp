// What a level's enemy objects get: the builders make the body, the "Detection" and "Hearing"
// trigger children and the navigation agent; this adds the brain.
#include "game/ai/EnemyBehaviours.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/Collider.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/WayPoints.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/variables/Bool.h"

namespace game::ai {

namespace {

struct EnemyKind {
    const char* kind;
    EnemyType type;
    const char* characteristics;  // asset name
    const char* controller;       // content path of the animator controller
    Enemy* (*create)(engine::GameObject&);
};

Enemy* CreateBaseEnemy(engine::GameObject& object) { return object.AddComponent<Enemy>(); }

// The butler's muzzle sits ahead of its body at hip height: shots are aimed from its feet at
// the target's feet (raised a little), so a higher muzzle would send them over the player's
// head from a few metres on. Its ears are the "Hearing" trigger, off while it is deaf.
Enemy* CreateButler(engine::GameObject& object) {
    auto* butler = object.AddComponent<ButlerEnemy>();
    engine::GameObject* muzzle = engine::GameObject::Create("BulletPoint", &object.transform());
    muzzle->transform().SetLocalPosition(engine::Vector3(0.0f, 0.9f, 0.55f));
    butler->bulletPoint = &muzzle->transform();
    if (engine::Transform* hearing = object.transform().Find("Hearing")) {
        butler->noiseTrigger = hearing->gameObject().GetComponent<engine::Collider>();
    }
    butler->attackCooldown = engine::Vector2(2.0f, 4.0f);
    return butler;
}

constexpr EnemyKind kKinds[] = {
    {"butler", EnemyType::ButlerEnemy, "ButlerCharacteristics", "anim/EnemyButler", &CreateButler},
    {"scout", EnemyType::ScoutEnemy, "ScoutCharacteristics", "anim/EnemyScout", &CreateBaseEnemy},
    {"swarmer", EnemyType::SwarmerEnemy, "SwarmerCharacteristics", "anim/EnemySwarmer",
     &CreateBaseEnemy},
};

// Walls and doors block the view; the player and other enemies are what can be seen.
engine::LayerMask SightMask() {
    return engine::LayerMask::Of(engine::Layers::Default) |
           engine::LayerMask::Of(engine::Layers::Interactable) |
           engine::LayerMask::Of(engine::Layers::Enemy) |
           engine::LayerMask::Of(engine::Layers::Player);
}

// The level's holder of this enemy: Content/Enimies/<enemy>.
engine::Transform* LevelContent(engine::GameObject& enemy) {
    engine::Transform* group = enemy.transform().parent();
    return group != nullptr ? group->parent() : nullptr;
}

void FillPatrolPoints(Enemy& enemy, engine::GameObject& object,
                      const levels::LevelPlacement& placement) {
    engine::Transform* content = LevelContent(object);
    if (content == nullptr) return;
    if (placement.patrol.empty()) {
        // The level's shared set; the enemy reads it at creation.
        engine::Transform* shared = content->Find(levels::LevelBuilder::WayPointsName);
        if (shared == nullptr) return;
        WayPoints* set = shared->gameObject().GetComponent<WayPoints>();
        if (set == nullptr) {
            set = shared->gameObject().AddComponent<WayPoints>();
            set->GetWayPoints();
        }
        enemy.wayPoints = set;
        return;
    }
    enemy.patrolPointTransforms.emplace();
    engine::Transform* own =
        content->Find(std::string(levels::LevelBuilder::PatrolPointsName) + "/" + object.name);
    if (own == nullptr) return;
    for (int i = 0; i < own->childCount(); ++i)
        enemy.patrolPointTransforms->emplace_back(own->GetChild(i));
}

void AddEnemy(const EnemyKind& kind, engine::GameObject& object,
              const levels::LevelPlacement& placement) {
    if (object.GetComponent<Enemy>() != nullptr) return;

    if (object.GetComponent<engine::Animator>() == nullptr) {
        object.AddComponent<engine::Animator>(engine::AnimatorController::Load(kind.controller));
    }
    auto* source = object.GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = object.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetSpatialBlend(1.0f);
    }

    Enemy* enemy = kind.create(object);
    enemy->enemyType = kind.type;
    enemy->enemyCharacteristics = engine::Assets::Get<EnemyCharacteristics>(kind.characteristics);
    enemy->IsLevelTargetMeet =
        engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsLevelTargetMeet");
    enemy->playerLayer = SightMask();
    enemy->audioSource = source;
    if (engine::Transform* detection = object.transform().Find("Detection")) {
        enemy->detectionTrigger = detection->gameObject().GetComponent<engine::Collider>();
    }
    FillPatrolPoints(*enemy, object, placement);
}

}  // namespace

void RegisterEnemyAssetTypes() {
    engine::Assets::RegisterType<EnemyCharacteristics>(EnemyCharacteristics::kTypeName);
}

void RegisterEnemyBehaviours() {
    RegisterEnemyAssetTypes();
    for (const EnemyKind& kind : kKinds) {
        levels::PrefabRegistry::AddBehaviour(
            kind.kind, [&kind](engine::GameObject& object, const levels::LevelPlacement& p) {
                AddEnemy(kind, object, p);
            });
    }
}

}  // namespace game::ai
