// Level reachability check: the level is built under a scratch root, baked, and every target is
// asked for a complete path from every start point's spawn point.
#include "game/levels/LevelReachability.h"

#include <fmt/format.h>

#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "game/levels/LevelData.h"

namespace game::levels {

namespace {

// How far from a point the mesh may be for the point to count as on it: loot rests above
// the floor, and an agent's radius keeps the mesh a little away from furniture.
constexpr float kOnMeshDistance = 1.2f;

struct Target {
    engine::Vector3 position;
    std::string pointer;
    std::string what;
};

// Loot inside furniture is reached by standing in front of it.
engine::Vector3 InFrontOf(const LevelPlacement& p) {
    const engine::Quaternion turn =
        engine::Quaternion::Euler(p.rotation.x, p.rotation.y, p.rotation.z);
    return p.position + turn * engine::Vector3(0, 0, p.size.z * 0.5f + 0.6f);
}

std::vector<Target> TargetsOf(const LevelFile& level) {
    std::vector<Target> targets;
    for (const auto& l : level.loot)
        targets.push_back({l.position, l.pointer, "loot item " + l.item});
    for (const auto& f : level.furniture) {
        if (!f.contains.empty()) {
            targets.push_back({InFrontOf(f), f.pointer + "/contains",
                               "the " + f.kind + " holding " + f.contains});
        }
    }
    if (level.depositMachine.present) {
        const LevelDepositMachine& m = level.depositMachine;
        engine::Vector3 front = m.deposit.position;
        front.y = m.body.position.y;
        targets.push_back({front, "/depositMachine/deposit", "the deposit machine's deposit area"});
    }
    for (const auto& e : level.enemies) {
        for (std::size_t i = 0; i < e.patrol.size(); ++i) {
            targets.push_back(
                {e.patrol[i], e.pointer + "/patrol/" + std::to_string(i), "patrol point"});
        }
    }
    for (std::size_t i = 0; i < level.waypoints.size(); ++i) {
        targets.push_back({level.waypoints[i], "/waypoints/" + std::to_string(i), "waypoint"});
    }
    return targets;
}

}  // namespace

void LevelReachability::Check(const LevelFile& level, engine::ContentErrors& errors) {
    engine::GameObject* scratch = engine::GameObject::Create("LevelCheck");
    auto* data = scratch->AddComponent<LevelData>();
    data->levelFile = std::make_shared<const LevelFile>(level);
    data->BuildFromFile();
    if (!engine::NavMesh::isBaked()) {
        errors.Add(level.source, "/geometry", "no walkable navmesh could be baked from the level");
    } else {
        const auto targets = TargetsOf(level);
        std::vector<bool> onMesh(targets.size());
        for (std::size_t t = 0; t < targets.size(); ++t) {
            engine::NavMeshHit hit;
            onMesh[t] = engine::NavMesh::SamplePosition(targets[t].position, hit, kOnMeshDistance);
            if (!onMesh[t]) {
                errors.Add(level.source, targets[t].pointer,
                           fmt::format("{} is not on the navmesh", targets[t].what));
            }
        }
        engine::NavMeshPath path;
        for (const auto& s : level.startPoints) {
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(s.spawn.position, hit, kOnMeshDistance)) {
                errors.Add(level.source, s.pointer + "/spawn",
                           "the player spawn point is not on the navmesh");
                continue;
            }
            for (std::size_t t = 0; t < targets.size(); ++t) {
                if (!onMesh[t]) continue;
                const bool found =
                    engine::NavMesh::CalculatePath(s.spawn.position, targets[t].position, path);
                if (!found || path.status != engine::NavMeshPathStatus::PathComplete) {
                    errors.Add(level.source, targets[t].pointer,
                               fmt::format("{} cannot be reached from the start point at {}",
                                           targets[t].what, s.pointer));
                }
            }
        }
    }
    engine::Object::DestroyImmediate(scratch);
    engine::NavMesh::Clear();
}

}  // namespace game::levels
