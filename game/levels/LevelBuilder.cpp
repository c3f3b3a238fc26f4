// Level building: groups, prefabs by kind, start points, points lists and the tutorial's
// volumes and footprints.
#include "game/levels/LevelBuilder.h"

#include <cmath>
#include <map>

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/RoutineScheduler.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/system/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelPrefabs.h"
#include "game/levels/PrefabRegistry.h"
#include "game/levels/StartEndPoint.h"

namespace game::levels {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// What an enemy runs at once at most, with room to spare: its state's routine, its sight and
// hearing checks (one per noise it follows), a shove, their nested waits; a few named calls.
// The rest of a level (player, loot, doors, HUD) takes the base.
constexpr std::size_t kRoutinesPerEnemy = 32;
constexpr std::size_t kInvokesPerEnemy = 4;
constexpr std::size_t kFrameBytesPerEnemy = 8 * 1024;
constexpr std::size_t kBaseRoutines = 64;
constexpr std::size_t kBaseInvokes = 32;
constexpr std::size_t kBaseFrameBytes = 16 * 1024;
// Tweens: doors, drawers, loot flights, the HUD's and the enemies' (a door an enemy pushes).
constexpr int kBaseTweens = 192;
constexpr int kTweensPerEnemy = 4;
constexpr int kSequences = 48;
constexpr std::size_t kBytesPerTweenPlugin = 128;  // the largest common plugins, rounded up

// Made when the level is built, so that an enemy's first chase or the first noise it hears,
// however late in the run, finds its routine's slot and frame waiting (and a tween its record).
void ReserveRoutinesFor(const LevelFile& level) {
    const std::size_t enemies = level.enemies.size();
    engine::EngineLoop::routines().Reserve(kBaseRoutines + enemies * kRoutinesPerEnemy,
                                           kBaseInvokes + enemies * kInvokesPerEnemy,
                                           kBaseFrameBytes + enemies * kFrameBytesPerEnemy);
    const int tweens = kBaseTweens + static_cast<int>(enemies) * kTweensPerEnemy;
    engine::tween::DOTween::SetTweensCapacity(tweens, kSequences);
    engine::tween::TweenPlugin::ReserveBlocks(static_cast<std::size_t>(tweens) *
                                              kBytesPerTweenPlugin);
}

Transform& Group(const char* name, Transform& parent) {
    return GameObject::Create(name, &parent)->transform();
}

void Points(const char* prefix, const std::vector<Vector3>& points, Transform& parent) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* p = GameObject::Create(std::string(prefix) + std::to_string(i), &parent);
        p->transform().SetLocalPosition(points[i]);
    }
}

// A footprint trail: small flat prints on the floor, hidden until the tutorial shows them. Each
// print turns along the way to the next one and they step left and right, so the trail reads as
// walking towards its last print.
void Footprints(const char* name, const std::vector<Vector3>& prints, Transform& parent) {
    GameObject* trail = GameObject::Create(name, &parent);
    for (std::size_t i = 0; i < prints.size(); ++i) {
        const Vector3 from = prints[i > 0 && i + 1 == prints.size() ? i - 1 : i];
        const Vector3 to = prints[i + 1 < prints.size() ? i + 1 : i];
        Vector3 along = to - from;
        along.y = 0.0f;
        const float length = along.magnitude();
        const Vector3 forward = length > 1e-4f ? along / length : Vector3(0, 0, 1);
        const Vector3 side(forward.z, 0.0f, -forward.x);
        const float step = (i % 2 == 0) ? -0.12f : 0.12f;
        GameObject* print = LevelPrefabs::Marker(
            "Print" + std::to_string(i), trail->transform(),
            prints[i] + side * step + Vector3(0, 0.01f, 0), Vector3(0.16f, 0.01f, 0.32f),
            engine::Color(0.3f, 0.8f, 1.0f));
        const float yaw = std::atan2(forward.x, forward.z) * 57.2957795f;
        print->transform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    }
    trail->SetActive(false);
}

// Objects whose behaviours run once the whole level exists.
using Pending = std::vector<std::pair<engine::Handle<GameObject>, const LevelPlacement*>>;

GameObject* BuildOne(const LevelPlacement& p, Transform& parent, Pending& pending) {
    GameObject* go = PrefabRegistry::BuildShape(p, parent);
    if (go != nullptr) pending.emplace_back(go, &p);
    return go;
}

void BuildAll(const std::vector<LevelPlacement>& list, Transform& parent, Pending& pending,
              std::map<std::string, GameObject*>* byId = nullptr) {
    for (const auto& p : list) {
        GameObject* go = BuildOne(p, parent, pending);
        if (go != nullptr && byId != nullptr && !p.id.empty()) (*byId)[p.id] = go;
    }
}

}  // namespace

void LevelBuilder::Build(const LevelFile& level, LevelData& data) {
    GameObject* content = GameObject::Create(ContentName, &data.transform());
    content->SetActive(false);
    Transform& root = content->transform();

    Pending pending;
    BuildAll(level.geometry, Group("Geometry", root), pending);
    std::map<std::string, GameObject*> doors;
    BuildAll(level.doors, Group("Doors", root), pending, &doors);
    BuildAll(level.furniture, Group("Furniture", root), pending);
    BuildAll(level.loot, Group("Loot", root), pending);

    if (level.depositMachine.present) {
        const LevelDepositMachine& m = level.depositMachine;
        if (GameObject* machine = BuildOne(m.body, root, pending)) {
            LevelPrefabs::TriggerVolume("ApproachTrigger", machine->transform(),
                                        root.TransformPoint(m.approach.position), m.approach.size);
            LevelPrefabs::TriggerVolume("DepositTrigger", machine->transform(),
                                        root.TransformPoint(m.deposit.position), m.deposit.size);
            GameObject* drop = GameObject::Create("DepositPoint", &machine->transform());
            drop->transform().SetPosition(root.TransformPoint(m.dropPoint));
        }
    }

    Transform& crosses = Group("Crosses", root);
    Transform& starts = Group("StartPoints", root);
    data.startPoints.clear();
    for (std::size_t i = 0; i < level.startPoints.size(); ++i) {
        const LevelStartPoint& s = level.startPoints[i];
        GameObject* point = GameObject::Create("StartPoint" + std::to_string(i), &starts);
        GameObject* spawn = GameObject::Create("PlayerSpawnPoint", &point->transform());
        spawn->transform().SetLocalPosition(s.spawn.position);
        spawn->transform().SetLocalEulerAngles(s.spawn.rotation);
        auto* sep = point->AddComponent<StartEndPoint>();
        const auto door = doors.find(s.door);
        if (door != doors.end()) sep->door = door->second;
        if (s.hasCross) {
            sep->cross =
                LevelPrefabs::Cross("Cross_" + s.door, crosses, root.TransformPoint(s.cross));
        }
        sep->playerSpawnPoint = &spawn->transform();
        data.startPoints.emplace_back(point);
    }

    GameObject* enemies = GameObject::Create(EnemiesName, &root);
    enemies->SetActive(false);
    data.enimies = enemies;
    Transform& patrols = Group(PatrolPointsName, root);
    for (const auto& e : level.enemies) {
        GameObject* enemy = BuildOne(e, enemies->transform(), pending);
        if (enemy != nullptr && !e.patrol.empty()) {
            Points("Point", e.patrol, Group(enemy->name.c_str(), patrols));
        }
    }
    Points("WayPoint", level.waypoints, Group(WayPointsName, root));
    Points("SpawnPoint", level.enemySpawnPoints, Group(EnemySpawnPointsName, root));
    Points("GhostPoint", level.ghostPoints, Group(GhostPointsName, root));
    BuildAll(level.miniMap, Group("MiniMap", root), pending);

    if (level.tutorial.present) {
        const LevelTutorial& t = level.tutorial;
        Transform& tutorial = Group("Tutorial", root);
        LevelPrefabs::TriggerVolume("OvenTrigger", tutorial,
                                    root.TransformPoint(t.ovenTrigger.position),
                                    t.ovenTrigger.size);
        LevelPrefabs::TriggerVolume("CabinetTrigger", tutorial,
                                    root.TransformPoint(t.cabinetTrigger.position),
                                    t.cabinetTrigger.size);
        Footprints("DoorFootprint", t.doorFootprints, tutorial);
        Footprints("OvenFootprint", t.ovenFootprints, tutorial);
        Footprints("CabinetFootprint", t.cabinetFootprints, tutorial);
        Footprints("DepositeFootprint", t.depositFootprints, tutorial);
    }

    for (const auto& [object, placement] : pending) {
        if (GameObject* go = object.Get()) PrefabRegistry::ApplyBehaviours(*go, *placement);
    }
    ReserveRoutinesFor(level);
    content->SetActive(true);
    // What stays switched off until later in the run (and the island finder) is made ready.
    engine::Physics::PrepareInactive(*content);
    // Baked from this level's static colliders only: doors, loot and bodies are left out.
    if (!engine::NavMesh::Bake(engine::NavMeshBuildSettings{}, &root)) {
        engine::Log::Error("{}: the level's navmesh could not be baked", level.source);
    }
}

}  // namespace game::levels
