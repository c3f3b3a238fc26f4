// The flood keeps a floor height per cell, so ramps, steps and lower rooms reached by a drop are
// followed; only a drop with nothing under it is a way out. Blocking is tested with two spheres
// of the body's width at knee and chest height against every solid collider but loot, enemies and
// the player's own layers, so furniture and closed doors stop the walk as they stop the player.
// For each start point its own way in and the doors inside are opened (the player can open them),
// while the other start points' doors stay shut, as they do in a run that starts there.
#include "game/levels/LevelEnclosure.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelData.h"

namespace game::levels {

namespace {

using engine::Vector3;

constexpr float kKneeHeight = 0.55f;
constexpr float kChestHeight = 1.35f;

engine::LayerMask BlockingLayers() {
    using engine::LayerMask;
    namespace L = engine::Layers;
    return ~(LayerMask::Of(L::Item) | LayerMask::Of(L::Enemy) | LayerMask::Of(L::Player) |
             LayerMask::Of(L::Gun) | LayerMask::Of(L::PriceTag) | LayerMask::Of(L::Map) |
             LayerMask::Of(L::UI) | LayerMask::TriggerVolumes());
}

class Flood {
public:
    explicit Flood(const Vector3& spawn) : origin_(spawn) {}

    /// The first place the walk leaves the level, if any.
    bool FindWayOut(Vector3& wayOut) {
        float floor = 0.0f;
        if (!FloorUnder(origin_, origin_.y + 1.0f, floor)) {
            wayOut = origin_;
            return true;
        }
        Visit(0, 0, floor);
        while (!open_.empty() && static_cast<int>(seen_.size()) < LevelEnclosure::kMaxCells) {
            const Cell cell = open_.front();
            open_.pop_front();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int i = cell.i + s[0];
                const int j = cell.j + s[1];
                if (seen_.count(Key(i, j)) != 0) continue;
                seen_.emplace(Key(i, j), true);
                const Vector3 at = Position(i, j, cell.floor);
                if (Blocked(at)) continue;
                float next = 0.0f;
                if (FloorUnder(at, cell.floor + LevelEnclosure::kStepHeight, next)) {
                    Visit(i, j, next);
                } else {
                    wayOut = at;
                    return true;
                }
            }
        }
        return false;
    }

private:
    struct Cell {
        int i;
        int j;
        float floor;
    };

    static std::int64_t Key(int i, int j) {
        return (static_cast<std::int64_t>(i) << 32) ^ static_cast<std::uint32_t>(j);
    }

    Vector3 Position(int i, int j, float floor) const {
        return {origin_.x + static_cast<float>(i) * LevelEnclosure::kCell, floor,
                origin_.z + static_cast<float>(j) * LevelEnclosure::kCell};
    }

    void Visit(int i, int j, float floor) {
        seen_.emplace(Key(i, j), true);
        open_.push_back({i, j, floor});
    }

    bool Blocked(const Vector3& feet) {
        for (const float height : {kKneeHeight, kChestHeight}) {
            const Vector3 centre(feet.x, feet.y + height, feet.z);
            if (engine::Physics::OverlapSphere(centre, LevelEnclosure::kBodyRadius, hits_,
                                               BlockingLayers(),
                                               engine::QueryTriggerInteraction::Ignore) > 0) {
                return true;
            }
        }
        return false;
    }

    /// The floor under `at`, looked for from `from` down to the fall depth.
    static bool FloorUnder(const Vector3& at, float from, float& floor) {
        engine::RaycastHit hit;
        const Vector3 start(at.x, from, at.z);
        if (!engine::Physics::Raycast(start, Vector3(0, -1, 0), hit,
                                      from - at.y + LevelEnclosure::kFallDepth, BlockingLayers(),
                                      engine::QueryTriggerInteraction::Ignore)) {
            return false;
        }
        floor = hit.point.y;
        return true;
    }

    Vector3 origin_;
    std::unordered_map<std::int64_t, bool> seen_;
    std::deque<Cell> open_;
    std::vector<engine::Collider*> hits_;
};

}  // namespace

void LevelEnclosure::Check(const LevelFile& level, engine::ContentErrors& errors) {
    engine::GameObject* scratch = engine::GameObject::Create("LevelEnclosureCheck");
    auto* data = scratch->AddComponent<LevelData>();
    data->levelFile = std::make_shared<const LevelFile>(level);
    data->BuildFromFile();
    const auto doorFrame = [scratch](const std::string& id) -> engine::GameObject* {
        engine::Transform* t = scratch->transform().Find(std::string(LevelBuilder::ContentName) +
                                                         "/Doors/DoorFrame_" + id);
        return t != nullptr ? &t->gameObject() : nullptr;
    };
    for (const auto& start : level.startPoints) {
        // The way in and the doors inside open; the other ways in stay shut for this run.
        std::vector<engine::GameObject*> opened;
        for (const auto& door : level.doors) {
            bool otherWayIn = false;
            for (const auto& other : level.startPoints) {
                otherWayIn = otherWayIn || (&other != &start && other.door == door.id);
            }
            engine::GameObject* frame = otherWayIn ? nullptr : doorFrame(door.id);
            if (frame != nullptr && frame->activeSelf()) {
                frame->SetActive(false);
                opened.push_back(frame);
            }
        }
        engine::Physics::SyncTransforms();
        Flood flood(start.spawn.position);
        Vector3 out;
        if (flood.FindWayOut(out)) {
            errors.Add(level.source, start.pointer + "/spawn",
                       fmt::format("the player can walk out of the level at ({:.1f}, {:.1f}, {:.1f}):"
                                   " no wall or closed door stops the way there and no floor is "
                                   "under it",
                                   out.x, out.y, out.z));
        }
        for (engine::GameObject* frame : opened) frame->SetActive(true);
    }
    engine::Object::DestroyImmediate(scratch);
    engine::NavMesh::Clear();
}

}  // namespace game::levels
