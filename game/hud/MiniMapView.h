// The mini-map's drawing: the level's floors and walls seen from above, fitted into the panel,
// with the player's arrow where the mini-map camera is, turned to the player's heading.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class MiniMapCameraFollow;

/// On the mini-map panel. The map is drawn once, the first frame the player is in a level.
class MiniMapView : public engine::Component {
public:
    engine::Handle<MiniMapCameraFollow> follow;
    /// Where the walls and floors go (a child of the panel, under the marker).
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::RectTransform> marker;
    /// Panel pixels kept free around the map.
    float padding = 12.0f;

    /// Draws the level now; false when there is no level to draw yet.
    bool Rebuild();
    bool isBuilt() const { return built_; }
    /// Map pixels per world unit.
    float scale() const { return scale_; }
    /// The world's x/z mapped into the panel, relative to its centre.
    engine::Vector2 ToMap(const engine::Vector3& world) const;

    std::string TypeName() const override { return "MiniMapView"; }

    static constexpr const char* kLevelsRootName = "Levels";

    /// Joins boxes that meet or overlap along a whole side (the same span across, seen from
    /// above) into one, so the map draws the same shape in fewer, larger rectangles.
    static void JoinAlongSides(std::vector<engine::Bounds>& boxes);

protected:
    void LateUpdate() override;

private:
    engine::Bounds level_;
    float scale_ = 1.0f;
    bool built_ = false;
    // The player's rotation the arrow was last turned for.
    engine::Quaternion turnedFor_;
    bool arrowTurned_ = false;
};

}  // namespace game
