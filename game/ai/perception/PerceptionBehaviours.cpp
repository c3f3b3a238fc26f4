// What a level's enemy objects get for perception. The builders make the trigger children;
// this puts the components that listen on them.
#include "game/ai/perception/PerceptionBehaviours.h"

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/ai/butler/ButlerHearing.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/ai/perception/MeleeAttackWeapon.h"
#include "game/ai/perception/PlayerDetection.h"
#include "game/ai/perception/ScoutHearing.h"
#include "game/ai/perception/SwarmerHearing.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/variables/Float.h"
#include "game/persistence/variables/Int.h"

namespace game::ai {

namespace {

// These names must match the trigger children the builders create; a child that is not found is
// skipped without a message, and the enemy goes without that sense.
constexpr const char* kDetectionChild = "Detection";
constexpr const char* kHearingChild = "Hearing";
constexpr const char* kHearingPowerUp = "hearingPowerUp";
// A scout's melee hit; the player starts with 100 health.
constexpr float kScoutMeleeDamage = 10.0f;

enum class Hearing { Butler, Scout, Swarmer };

struct PerceptionKind {
    const char* kind;
    Hearing hearing;
    bool melee;
};

// Static storage matters here: the callbacks registered below keep references to these rows and
// run after the registering function has returned.
constexpr PerceptionKind kKinds[] = {
    {"butler", Hearing::Butler, false},
    {"scout", Hearing::Scout, true},
    {"swarmer", Hearing::Swarmer, false},
};

// Creates the component type that belongs to the kind and returns it as the base, so the caller
// can fill the common fields in one place.
EnemyHearing* AddHearing(engine::GameObject& object, Hearing hearing) {
    switch (hearing) {
        case Hearing::Scout:
            return object.AddComponent<ScoutHearing>();
        case Hearing::Swarmer:
            return object.AddComponent<SwarmerHearing>();
        case Hearing::Butler: {
            auto* ears = object.AddComponent<ButlerHearing>();
            // Set after AddComponent, which is fine because the butler's Awake does not read the
            // odds. If either asset is null, ButlerHearing keeps that value in its own field.
            ears->butlerAccuracy =
                engine::Assets::Get<BaseArchitecture::Variables::Float>("butlerAccuracy");
            ears->butlerProbability =
                engine::Assets::Get<BaseArchitecture::Variables::Float>("butlerProbability");
            return ears;
        }
    }
    // Reached only by a value outside the enumerators, which gets the plain base hearing.
    return object.AddComponent<EnemyHearing>();
}

void AddPerception(const PerceptionKind& kind, engine::GameObject& object) {
    if (engine::Transform* detection = object.transform().Find(kDetectionChild)) {
        engine::GameObject& go = detection->gameObject();
        if (go.GetComponent<PlayerDetection>() == nullptr) go.AddComponent<PlayerDetection>();
    }
    if (engine::Transform* hearing = object.transform().Find(kHearingChild)) {
        engine::GameObject& go = hearing->gameObject();
        // The lookup by base type also finds a derived hearing, so a second run does not add
        // another set of ears that would answer every noise twice.
        if (go.GetComponent<EnemyHearing>() == nullptr) {
            // Creation reads only the two times, which keep their defaults; the power-up is
            // read whenever a noise is polled.
            EnemyHearing* ears = AddHearing(go, kind.hearing);
            ears->hearingPowerUp =
                engine::Assets::Get<BaseArchitecture::Variables::Int>(kHearingPowerUp);
        }
    }
    if (kind.melee && object.GetComponent<MeleeAttackWeapon>() == nullptr) {
        // The damage can be set after creation because the weapon reads it only when a hit lands.
        object.AddComponent<MeleeAttackWeapon>()->damageAmount = kScoutMeleeDamage;
    }
}

}  // namespace

// Works by switching pairs off: the sight and sensor loops write every layer of their row, both on
// and off, while the hearing row only turns off the pairs named for it and leaves the rest as they
// were.
void ApplySenseLayerTable() {
    using engine::Layers::EnemyHearing;
    using engine::Layers::EnemySight;
    for (int layer = 0; layer < engine::Layers::Count; ++layer) {
        const bool sightReads =
            layer == engine::Layers::Player || layer == engine::Layers::Triggers;
        // The last argument means ignore, hence the negation: for Player it is false and the pair
        // stays live, for Default it is true and the pair is dropped.
        engine::Physics::IgnoreLayerCollision(EnemySight, layer, !sightReads);
    }
    // Hearing against sight needs no call here, since the loop above has already dropped that
    // pair; the sensor loop below drops hearing against the two sensor layers.
    engine::Physics::IgnoreLayerCollision(EnemyHearing, engine::Layers::Default);
    engine::Physics::IgnoreLayerCollision(EnemyHearing, EnemyHearing);
    struct SensorRow {
        int sensor;
        int readLayer;  // where the only colliders its handler reads are
    };
    constexpr SensorRow kSensors[] = {
        {engine::Layers::EnemyPush, engine::Layers::Enemy},
        {engine::Layers::BulletSensor, engine::Layers::IgnoreRaycast},
    };
    for (const SensorRow& row : kSensors) {
        for (int layer = 0; layer < engine::Layers::Count; ++layer) {
            // For EnemyPush this keeps Enemy and Triggers and drops everything else, EnemyPush
            // itself included.
            const bool meets = layer == row.readLayer || layer == engine::Layers::Triggers;
            engine::Physics::IgnoreLayerCollision(row.sensor, layer, !meets);
        }
    }
}

void RegisterPerceptionBehaviours() {
    for (const PerceptionKind& kind : kKinds) {
        // Only stores a callback per kind; the components are added when it is called with a
        // placed object, which must have its trigger children by then.
        levels::PrefabRegistry::AddBehaviour(
            kind.kind, [&kind](engine::GameObject& object, const levels::LevelPlacement&) {
                AddPerception(kind, object);
            });
    }
}

}  // namespace game::ai
