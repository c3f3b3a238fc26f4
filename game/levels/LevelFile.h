// The contents of one level file (content/levels/levelN.json) as plain records: what the level
// builder turns into scene objects and what the content check validates. Format reference:
// content/levels/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/core/GameEnums.h"

namespace game::levels {

/// Bounds every level file keeps to, so that a typo cannot make the navmesh bake take
/// gigabytes or a long object break it. A level fits in a cube of 2 × kMaxCoordinate around
/// its origin.
struct LevelLimits {
    /// Metres from the level's origin, on each axis, that any point or any part of an object
    /// may lie.
    static constexpr float kMaxCoordinate = 100.0f;
    /// Largest size component of one object or trigger volume, in metres.
    static constexpr float kMaxObjectSize = 100.0f;
    /// Placements in all lists together (the deposit machine included).
    static constexpr std::size_t kMaxObjects = 1000;
    /// Entries of one list of positions (waypoints, patrol points, footprints...).
    static constexpr std::size_t kMaxPoints = 1000;
    /// Vertices, and triangles, of one mesh.
    static constexpr std::size_t kMaxMeshVertices = 10000;
    static constexpr std::size_t kMaxMeshTriangles = 10000;
};

/// A triangle mesh for props that are not boxes; vertices in the placement's local space.
struct LevelMesh {
    std::vector<engine::Vector3> vertices;
    /// Three indices per triangle, wound so the front face's normal points out.
    std::vector<std::int32_t> triangles;
};

/// One object in the level: its kind names the prefab builder that makes it.
struct LevelPlacement {
    std::string kind;
    /// Optional name other entries refer to (a start point names its door by id).
    std::string id;
    engine::Vector3 position;
    /// Euler angles in degrees.
    engine::Vector3 rotation;
    /// Full size of the box (or of a trigger volume); meshes are scaled by it.
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
    bool hasColor = false;
    /// Floors, walls and ceilings: a shared material (content/models/materials.json) in place of
    /// the kind's own colour and pattern; `color`, when given, replaces the material's colour.
    std::string material;
    /// Loot: catalogue item id.
    std::string item;
    /// Cabinets: the side the door swings to.
    Direction side = Direction::Left;
    /// Cabinets and drawers: the item placed inside (optional), as a catalogue id.
    std::string contains;
    /// Furniture the tutorial points at.
    bool tutorialItem = false;
    /// Enemies: own patrol points (world positions); empty means the shared waypoint set.
    std::vector<engine::Vector3> patrol;
    /// Mesh props only.
    LevelMesh mesh;
    /// JSON pointer of this entry in its file, and the file, for messages that name the place.
    std::string pointer;
    std::string file;
};

/// A box-shaped trigger volume (world position, full size).
struct LevelVolume {
    engine::Vector3 position;
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
};

struct LevelPose {
    engine::Vector3 position;
    engine::Vector3 rotation;
};

/// A way into the level: the door it opens, where its cross is shown when it is not chosen,
/// and where the player stands when it is.
struct LevelStartPoint {
    std::string door;
    engine::Vector3 cross;
    LevelPose spawn;
    bool hasCross = false;
    bool hasSpawn = false;
    std::string pointer;
};

struct LevelDepositMachine {
    LevelPlacement body;
    /// Walking into it wakes the machine.
    LevelVolume approach;
    /// Standing in it shows the deposit button.
    LevelVolume deposit;
    /// Where deposited items fly to.
    engine::Vector3 dropPoint;
    bool present = false;
};

/// Level 0's guided walk: two trigger volumes and four footprint trails.
struct LevelTutorial {
    LevelVolume ovenTrigger;
    LevelVolume cabinetTrigger;
    std::vector<engine::Vector3> doorFootprints;
    std::vector<engine::Vector3> ovenFootprints;
    std::vector<engine::Vector3> cabinetFootprints;
    std::vector<engine::Vector3> depositFootprints;
    bool present = false;
};

struct LevelFile {
    /// Resource path the file was read from ("levels/level0"), for messages.
    std::string source;
    std::string name;
    std::int32_t target = 0;
    std::vector<LevelPlacement> geometry;
    std::vector<LevelPlacement> doors;
    std::vector<LevelPlacement> furniture;
    std::vector<LevelPlacement> loot;
    LevelDepositMachine depositMachine;
    std::vector<LevelStartPoint> startPoints;
    std::vector<LevelPlacement> enemies;
    std::vector<engine::Vector3> waypoints;
    std::vector<engine::Vector3> enemySpawnPoints;
    std::vector<engine::Vector3> ghostPoints;
    std::vector<LevelPlacement> miniMap;
    LevelTutorial tutorial;

    /// The door placement with this id, or nullptr.
    const LevelPlacement* FindDoor(const std::string& doorId) const {
        for (const auto& d : doors) {
            if (d.id == doorId) return &d;
        }
        return nullptr;
    }
};

}  // namespace game::levels
