// The root of one level: its start points and enemies, the chosen start point once the level
// starts, and (for levels read from files) the file its objects are built from on activation.
#pragma once

#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

namespace levels {
struct LevelFile;
}

class StartEndPoint;

class LevelData : public engine::Component {
public:
    /// Where the player is placed; taken from the chosen start point.
    engine::Handle<engine::Transform> playerSpawnPoint;
    engine::Handle<StartEndPoint> startEndPoint;
    /// Holds the level's enemies; activated when the level starts.
    engine::Handle<engine::GameObject> enimies;
    /// Objects carrying a StartEndPoint.
    std::vector<engine::Handle<engine::GameObject>> startPoints;
    bool testMode = false;
    int testIndex = 0;

    /// The file this level is built from when it is first initialised; empty for levels
    /// assembled in code. Building (objects and navmesh) waits for InitializeData so that
    /// only the level being played is ever built.
    std::shared_ptr<const levels::LevelFile> levelFile;

    /// Builds the level if it still waits for that, places the player at a start point and
    /// activates the enemies.
    void InitializeData();
    void ActivateStartPoint();
    /// Copies the spawn point's world position and rotation to the player and activates it.
    void SetPlayerTransform(engine::Transform* player, engine::Transform* spawnPoint);

    /// True once the objects of `levelFile` exist.
    bool isBuilt() const { return built_; }
    /// Builds the objects of `levelFile` now (once); false when there is no file.
    bool BuildFromFile();

    /// How far below its spawn point a player has fallen out of the level and is put back.
    static constexpr float FallOutDepth = 25.0f;

    std::string TypeName() const override { return "LevelData"; }

protected:
    /// The safety net for a gap in a level: a player fallen far below the start point is put
    /// back at it, with a warning in the log.
    void Update() override;

private:
    bool built_ = false;
    engine::Handle<engine::Transform> player_;
};

}  // namespace game
