// What a level's enemy objects get: the builders make the body, the "Detection" and "Hearing"
// trigger children and the navigation agent; this adds the brain.
#include "game/ai/EnemyBehaviours.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AwarenessIcon.h"
#include "game/art/Icons.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/HealthBar.h"
#include "game/ai/WayPoints.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/ai/scout/ScoutEnemy.h"
#include "game/ai/swarmer/SwarmerBulletDetection.h"
#include "game/ai/swarmer/SwarmerEnemy.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/variables/Bool.h"

namespace game::ai {

namespace {

// Turns a placed object into one of three enemy kinds by running one table row through shared
// steps. RegisterEnemyBehaviours hands the prefab registry a callback per row, and the callback
// calls AddEnemy with the object and its placement. AddEnemy prepares the animator and sound
// source, lets the row's create function add the enemy component and its child parts, then fills
// the fields common to all kinds. Those fields are read when the enemy wakes, so the object has to
// stay inactive until AddEnemy returns.
struct EnemyKind {
    const char* kind;
    EnemyType type;
    const char* characteristics;  // asset name
    const char* controller;       // content path of the animator controller
    Enemy* (*create)(engine::GameObject&);
};

// The butler's muzzle sits ahead of its body at hip height: shots are aimed from its feet at
// the target's feet (raised a little), so a higher muzzle would send them over the player's
// head from a few metres on. Its ears are the "Hearing" trigger, off while it is deaf.
Enemy* CreateButler(engine::GameObject& object) {
    auto* butler = object.AddComponent<ButlerEnemy>();
    engine::GameObject* muzzle = engine::GameObject::Create("BulletPoint", &object.transform());
    muzzle->transform().SetLocalPosition(engine::Vector3(0.0f, 0.9f, 0.55f));
    butler->bulletPoint = &muzzle->transform();
    // An object without a "Hearing" child still becomes a butler; its noiseTrigger is then left as
    // the component set it.
    if (engine::Transform* hearing = object.transform().Find("Hearing")) {
        butler->noiseTrigger = hearing->gameObject().GetComponent<engine::Collider>();
    }
    butler->attackCooldown = engine::Vector2(2.0f, 4.0f);
    return butler;
}

// The scout's head: two eyes, the siren on top and the laser fan that shows where it looks,
// with one smoke effect per hit it can take.
Enemy* CreateScout(engine::GameObject& object) {
    using engine::Color;
    using engine::Vector3;
    auto* scout = object.AddComponent<ScoutEnemy>();
    engine::Transform& body = object.transform();
    // Builds one visible piece under the body, with position and scale relative to it. The
    // renderer is returned because callers keep different things from it: the eyes keep the
    // renderer itself, the siren its transform and the laser its game object.
    const auto part = [&body](const char* name, engine::PrimitiveType shape, const Vector3& at,
                              const Vector3& size, const Color& color) {
        engine::GameObject* go = engine::GameObject::Create(name, &body);
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalScale(size);
        return go->AddComponent<engine::MeshRenderer>(shape, color);
    };
    scout->leftEyeRenderer = part("LeftEye", engine::PrimitiveType::Sphere, Vector3(-0.12f, 1.55f, 0.3f),
                                  Vector3::one * 0.1f, Color::white);
    scout->rightEyeRenderer = part("RightEye", engine::PrimitiveType::Sphere, Vector3(0.12f, 1.55f, 0.3f),
                                   Vector3::one * 0.1f, Color::white);
    engine::MeshRenderer* siren = part("Siren", engine::PrimitiveType::Cylinder, Vector3(0.0f, 1.9f, 0.0f),
                                       Vector3(0.18f, 0.08f, 0.18f), Color(0.9f, 0.1f, 0.1f));
    // The beacon hangs under the siren, so it turns with it and inherits its scale: the width
    // becomes 2.2 * 0.18 = 0.396 and the lift 0.6 * 0.08 = 0.048 in body units. Changing the
    // siren's size therefore changes the beacon too.
    engine::GameObject* beacon = engine::GameObject::Create("Beacon", &siren->transform());
    beacon->transform().SetLocalPosition(Vector3(0.0f, 0.6f, 0.0f));
    beacon->transform().SetLocalScale(Vector3(2.2f, 0.8f, 0.35f));
    beacon->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, Color(0.2f, 0.4f, 1.0f));
    scout->sirenTransform = &siren->transform();
    // The centre sits half the length ahead of the near end: for a cube of side 1, 2.3 - 4.0 / 2 =
    // 0.3, level with the eyes, and the far end is at 4.3. Changing the length alone would push
    // the near end into the head or away from it.
    engine::MeshRenderer* laser = part("LaserFOV", engine::PrimitiveType::Cube, Vector3(0.0f, 1.5f, 2.3f),
                                       Vector3(0.05f, 0.02f, 4.0f), Color(1.0f, 0.1f, 0.1f, 0.6f));
    scout->laserFOV = &laser->gameObject();
    for (int i = 0; i < ScoutEnemy::kHitsToDisable; ++i) {
        engine::GameObject* smoke = engine::GameObject::Create("HitSmoke" + std::to_string(i), &body);
        // Offsets run -0.15, 0, 0.15 for i = 0, 1, 2, so the row is centred on the head only when
        // there are three effects.
        smoke->transform().SetLocalPosition(Vector3(0.15f * static_cast<float>(i - 1), 1.7f, 0.0f));
        auto* effect = smoke->AddComponent<engine::ParticleSystem>();
        effect->main.sprite = art::GetIcon(art::Icon::Disc);
        effect->main.loop = true;
        effect->main.startLifetime = 0.8f;
        effect->main.startSpeed = 0.6f;
        effect->main.startSize = 0.12f;
        effect->main.startColor = Color(0.35f, 0.35f, 0.35f, 0.8f);
        effect->emission.rateOverTime = 12.0f;
        // The effect loops, so it is kept inactive here; otherwise an unhurt scout would smoke
        // from the start.
        smoke->SetActive(false);
        scout->hitParticles.emplace_back(smoke);
    }
    return scout;
}

// The swarmer carries loot at its chest, pops when it vanishes, and feels butler bullets
// through a sensor volume around it.
Enemy* CreateSwarmer(engine::GameObject& object) {
    using engine::Vector3;
    auto* swarmer = object.AddComponent<SwarmerEnemy>();
    engine::Transform& body = object.transform();
    engine::GameObject* hold = engine::GameObject::Create("ItemPoint", &body);
    hold->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.45f));
    swarmer->itemPoint = &hold->transform();
    engine::GameObject* pop = engine::GameObject::Create("PopParticle", &body);
    auto* effect = pop->AddComponent<engine::ParticleSystem>();
    effect->main.sprite = art::GetIcon(art::Icon::Disc);
    effect->main.playOnAwake = false;
    effect->main.duration = 0.3f;
    effect->main.startLifetime = 0.5f;
    effect->main.startSpeed = 3.0f;
    effect->main.startSize = 0.15f;
    effect->main.startColor = engine::Color(0.7f, 0.3f, 0.9f);
    // World space leaves the particles already emitted where they burst, instead of dragging them
    // along with the transform.
    effect->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // No steady stream: the whole pop is the single burst of 30 particles at time 0.
    effect->emission.rateOverTime = 0.0f;
    effect->emission.bursts.push_back({0.0f, 30});
    effect->shape.kind = engine::ParticleSystem::ShapeModule::Kind::Sphere;
    swarmer->hideParticle = effect;
    // Where the pop goes back to on every enable; it is detached when it plays.
    engine::GameObject* anchor = engine::GameObject::Create("ParticleAnchor", &body);
    anchor->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
    swarmer->ParticleTransform = &anchor->transform();
    engine::GameObject* sensor = engine::GameObject::Create("BulletSensor", &body);
    // This layer is not in SightMask, so the volume does not stop another enemy's sight ray.
    sensor->SetLayer(engine::Layers::BulletSensor);
    auto* volume = sensor->AddComponent<engine::SphereCollider>(Vector3(0.0f, 1.0f, 0.0f), 1.5f);
    // As a trigger it reports what enters without pushing it away.
    volume->isTrigger = true;
    volume->carve = false;
    sensor->AddComponent<SwarmerBulletDetection>();
    swarmer->chaseStateTime = engine::Vector2(4.0f, 7.0f);
    return swarmer;
}

// Adding a kind means adding a row here. The registered callbacks keep references to these rows,
// so the table must live as long as the program does.
constexpr EnemyKind kKinds[] = {
    {"butler", EnemyType::ButlerEnemy, "ButlerCharacteristics", "anim/EnemyButler", &CreateButler},
    {"scout", EnemyType::ScoutEnemy, "ScoutCharacteristics", "anim/EnemyScout", &CreateScout},
    {"swarmer", EnemyType::SwarmerEnemy, "SwarmerCharacteristics", "anim/EnemySwarmer",
     &CreateSwarmer},
};

// Walls and doors block the view; the player and other enemies are what can be seen.
engine::LayerMask SightMask() {
    // The sight test accepts only the first thing hit, so blockers must be in the mask as well as
    // targets: without Default or Interactable the ray would pass through what lies on those
    // layers and reach a player behind it.
    return engine::LayerMask::Of(engine::Layers::Default) |
           engine::LayerMask::Of(engine::Layers::Interactable) |
           engine::LayerMask::Of(engine::Layers::Enemy) |
           engine::LayerMask::Of(engine::Layers::Player);
}

// The level's holder of this enemy: Content/Enimies/<enemy>.
engine::Transform* LevelContent(engine::GameObject& enemy) {
    // Gives null when either of the two ancestors is absent, which callers have to check.
    engine::Transform* group = enemy.transform().parent();
    return group != nullptr ? group->parent() : nullptr;
}

// Chooses between the shared waypoints and the enemy's own points. An empty placement patrol sets
// wayPoints and leaves patrolPointTransforms absent; a non-empty one sets patrolPointTransforms
// and leaves wayPoints alone. Without a content holder neither is touched.
void FillPatrolPoints(Enemy& enemy, engine::GameObject& object,
                      const levels::LevelPlacement& placement) {
    engine::Transform* content = LevelContent(object);
    if (content == nullptr) return;
    if (placement.patrol.empty()) {
        // The level's shared set; the enemy reads it at creation.
        engine::Transform* shared = content->Find(levels::LevelBuilder::WayPointsName);
        if (shared == nullptr) return;
        WayPoints* set = shared->gameObject().GetComponent<WayPoints>();
        // The first enemy to need the shared set adds the component and collects its points; later
        // ones find it and reuse it.
        if (set == nullptr) {
            set = shared->gameObject().AddComponent<WayPoints>();
            set->GetWayPoints();
        }
        enemy.wayPoints = set;
        return;
    }
    // Engaged before the lookup on purpose: if the holder is not found, the list is present but
    // empty, which does not count as absent and so does not select the scene's waypoint set.
    enemy.patrolPointTransforms.emplace();
    // The holder is found by the enemy object's name, so renaming the object before this runs
    // loses its points.
    engine::Transform* own =
        content->Find(std::string(levels::LevelBuilder::PatrolPointsName) + "/" + object.name);
    if (own == nullptr) return;
    // Child order under the holder becomes the order of the list.
    for (int i = 0; i < own->childCount(); ++i)
        enemy.patrolPointTransforms->emplace_back(own->GetChild(i));
}

// A bar over the head that shows what is left of the enemy's health.
void AddHealthBar(engine::GameObject& enemy) {
    // The name marks a bar that is already there, so an object that brings its own keeps it.
    if (enemy.transform().Find(kHealthBarName) != nullptr) return;
    engine::GameObject* bar =
        engine::GameObject::CreateWith<engine::RectTransform>(kHealthBarName, &enemy.transform());
    bar->transform().SetLocalPosition(engine::Vector3(0.0f, 2.1f, 0.0f));
    auto* fill = bar->AddComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->color = engine::Color(0.85f, 0.15f, 0.15f, 1.0f);
    // Keeps the bar from catching pointer input meant for something else.
    fill->raycastTarget = false;
    bar->AddComponent<HealthBar>()->fillImage = fill;
}

void AddEnemy(const EnemyKind& kind, engine::GameObject& object,
              const levels::LevelPlacement& placement) {
    // Finds any kind through the base class, so a second run on the same object changes nothing.
    if (object.GetComponent<Enemy>() != nullptr) return;

    // Must come before the enemy is created: an Enemy that finds no animator adds one itself, and
    // this check would then skip loading the kind's controller.
    if (object.GetComponent<engine::Animator>() == nullptr) {
        object.AddComponent<engine::Animator>(engine::AnimatorController::Load(kind.controller));
    }
    // Only a source made here is set to silent start and fully positional sound; one already on
    // the object keeps its settings.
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
    // Without a "Detection" child the trigger handle stays unset and the rest of the setup goes
    // on.
    if (engine::Transform* detection = object.transform().Find("Detection")) {
        enemy->detectionTrigger = detection->gameObject().GetComponent<engine::Collider>();
    }
    FillPatrolPoints(*enemy, object, placement);
    AddHealthBar(object);
    AwarenessIcon::Attach(object, *enemy);
}

}  // namespace

void RegisterEnemyAssetTypes() {
    engine::Assets::RegisterType<EnemyCharacteristics>(EnemyCharacteristics::kTypeName);
}

void RegisterEnemyBehaviours() {
    // Done first so the characteristics type is known before a callback asks for such an asset.
    RegisterEnemyAssetTypes();
    for (const EnemyKind& kind : kKinds) {
        // The callback captures the row by reference, which is sound because kind refers to an
        // element of kKinds. Making the loop variable a copy would leave each callback with a
        // dangling reference.
        levels::PrefabRegistry::AddBehaviour(
            kind.kind, [&kind](engine::GameObject& object, const levels::LevelPlacement& p) {
                AddEnemy(kind, object, p);
            });
    }
}

}  // namespace game::ai
