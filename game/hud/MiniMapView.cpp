// Static solid boxes under the levels' root are the map: flat ones are floors, tall ones walls.
// Drawn as axis-aligned rectangles of their bounds, which is what a glance at a map needs.
#include "game/hud/MiniMapView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/hud/MiniMapCameraFollow.h"

namespace game {

namespace {

// Draws the level as flat rectangles on a panel and moves an arrow over them. LateUpdate tries
// Rebuild each frame until it succeeds, then only places and turns the arrow. Rebuild collects the
// boxes, joins neighbours, and sets level_ and scale_, which ToMap needs for both the rectangles
// and the arrow.
constexpr float kFloorHeight = 0.3f;
const engine::Color kFloorColor{0.45f, 0.5f, 0.58f, 0.55f};
const engine::Color kWallColor{0.92f, 0.94f, 1.0f, 0.9f};

// Goes by the name of the topmost object, so renaming that root or putting it under another object
// empties the map.
bool UnderLevels(engine::Transform& t) {
    return t.root().gameObject().name == MiniMapView::kLevelsRootName;
}

// Leaves out triggers, anything attached to a rigidbody and whatever is switched off at the time
// of the build.
bool IsMapPiece(engine::BoxCollider& box) {
    return !box.isTrigger && box.attachedRigidbody() == nullptr && box.isActiveAndEnabled() &&
           UnderLevels(box.transform());
}

}  // namespace

// Joins two boxes when they have the same extent on one ground axis and touch or overlap on the
// other: x 0 to 2 and x 2 to 5, both with z 0 to 1, become x 0 to 5. Height is not compared. The
// search starts over after each join, because the grown box may now match one it had passed; every
// join removes a box, so it ends.
void MiniMapView::JoinAlongSides(std::vector<engine::Bounds>& boxes) {
    constexpr float kSame = 0.01f;  // world units: far below a map pixel
    const auto same = [](float a, float b) { return std::abs(a - b) <= kSame; };
    const auto meet = [](float lo1, float hi1, float lo2, float hi2) {
        return lo1 <= hi2 + kSame && lo2 <= hi1 + kSame;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const engine::Vector3 a0 = boxes[i].min(), a1 = boxes[i].max();
                const engine::Vector3 b0 = boxes[j].min(), b1 = boxes[j].max();
                const bool alongX = same(a0.z, b0.z) && same(a1.z, b1.z) && meet(a0.x, a1.x, b0.x, b1.x);
                const bool alongZ = same(a0.x, b0.x) && same(a1.x, b1.x) && meet(a0.z, a1.z, b0.z, b1.z);
                if (!alongX && !alongZ) continue;
                const engine::Vector3 lo = engine::Vector3::Min(a0, b0), hi = engine::Vector3::Max(a1, b1);
                boxes[i] = engine::Bounds((lo + hi) * 0.5f, hi - lo);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
    }
}

// The level's centre lands on the panel's centre and world z becomes map y. With scale 5, a point
// 4 east and 2 south of the centre maps to (20, -10).
engine::Vector2 MiniMapView::ToMap(const engine::Vector3& world) const {
    return {(world.x - level_.center.x) * scale_, (world.z - level_.center.z) * scale_};
}

// Returns false when there is no panel or no piece yet, leaving built_ unset so that the next
// frame tries again.
bool MiniMapView::Rebuild() {
    engine::RectTransform* area = content.Get();
    if (area == nullptr) return false;
    std::vector<engine::BoxCollider*> boxes;
    engine::SceneManager::FindObjectsOfType(boxes);
    std::vector<engine::Bounds> floors;
    std::vector<engine::Bounds> walls;
    for (engine::BoxCollider* box : boxes) {
        if (!IsMapPiece(*box)) continue;
        // A box thinner than kFloorHeight counts as floor, and one exactly that high as wall.
        const engine::Bounds b = box->bounds();
        (b.size().y < kFloorHeight ? floors : walls).push_back(b);
    }
    if (floors.empty() && walls.empty()) return false;
    // Fewer rectangles draw faster (the map is blended over the panel every frame).
    JoinAlongSides(floors);
    JoinAlongSides(walls);

    // Starts from a real box, since starting from zero would stretch the level to include the
    // world's origin.
    engine::Vector3 lo = (floors.empty() ? walls : floors).front().min();
    engine::Vector3 hi = (floors.empty() ? walls : floors).front().max();
    for (const auto* list : {&floors, &walls}) {
        for (const engine::Bounds& b : *list) {
            lo = engine::Vector3::Min(lo, b.min());
            hi = engine::Vector3::Max(hi, b.max());
        }
    }
    level_ = engine::Bounds((lo + hi) * 0.5f, hi - lo);
    const engine::Vector2 room = engine::Vector2(area->rect().width, area->rect().height) - engine::Vector2(padding, padding) * 2.0f;
    // The smaller ratio lets the whole level fit: room 200 by 100 for a level 40 by 10 gives
    // min(5, 10) = 5. The lower limits prevent division by zero and keep the scale positive on a
    // tiny panel.
    scale_ = std::max(0.01f, std::min(room.x / std::max(0.1f, hi.x - lo.x),
                                      room.y / std::max(0.1f, hi.z - lo.z)));

    // Clears every child of content, so the marker must not be parented there. Going backwards
    // keeps the remaining indices valid.
    for (int i = area->transform().childCount() - 1; i >= 0; --i) {
        engine::Object::Destroy(&area->transform().GetChild(i)->gameObject());
    }
    auto draw = [&](const engine::Bounds& b, const engine::Color& color, const char* name) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, &area->transform());
        auto* rt = static_cast<engine::RectTransform*>(&go->transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition(ToMap(b.center));
        // At least 1.5 units each way, so thin walls stay visible: 0.2 wide at scale 5 would be
        // just 1.
        rt->SetSizeDelta({std::max(1.5f, b.size().x * scale_), std::max(1.5f, b.size().z * scale_)});
        auto* image = go->AddComponent<engine::Image>();
        image->color = color;
        image->raycastTarget = false;
    };
    // Floors come first so that walls lie over them.
    for (const engine::Bounds& b : floors) draw(b, kFloorColor, "MapFloor");
    for (const engine::Bounds& b : walls) draw(b, kWallColor, "MapWall");

    if (MiniMapCameraFollow* camera = follow.Get()) {
        // Only x is limited to the level here; a target that is already set is kept.
        camera->xClamp = {lo.x, hi.x};
        if (!camera->target) camera->target = GameEvents::InvokeOnPlayerTransform();
    }
    built_ = true;
    return true;
}

void MiniMapView::LateUpdate() {
    const engine::Transform* player = GameEvents::InvokeOnPlayerTransform();
    if (player == nullptr || !player->gameObject().activeInHierarchy()) return;
    if (!built_ && !Rebuild()) return;
    engine::RectTransform* arrow = marker.Get();
    const MiniMapCameraFollow* camera = follow.Get();
    if (arrow == nullptr) return;
    // Using the camera's position makes the arrow obey the camera's limits too.
    const engine::Vector3 at = camera != nullptr ? camera->transform().position() : player->position();
    // A player outside the drawn level (at the start door) stays on the panel's edge.
    engine::Vector2 onMap = ToMap(at);
    if (const engine::RectTransform* area = content.Get()) {
        const engine::Rect panel = area->rect();
        // The arrow may go half a padding beyond the map's area: a panel 200 wide with padding 10
        // allows 95, while the map reaches 90. Padding must not exceed the panel's size, or the
        // clamp's limits would cross.
        const float halfW = panel.width * 0.5f - padding * 0.5f;
        const float halfH = panel.height * 0.5f - padding * 0.5f;
        onMap = {std::clamp(onMap.x, -halfW, halfW), std::clamp(onMap.y, -halfH, halfH)};
    }
    // Most frames the player neither moves nor turns: the arrow is left as it is.
    const engine::Vector2 placed = arrow->anchoredPosition();
    if (placed.x != onMap.x || placed.y != onMap.y) arrow->SetAnchoredPosition(onMap);
    // The map has north up; the arrow turns clockwise with the player's yaw.
    const engine::Quaternion heading = player->rotation();
    // The flag forces the first turn, when turnedFor_ holds no heading yet.
    if (!arrowTurned_ || heading.x != turnedFor_.x || heading.y != turnedFor_.y ||
        heading.z != turnedFor_.z || heading.w != turnedFor_.w) {
        arrow->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -heading.eulerAngles().y));
        turnedFor_ = heading;
        arrowTurned_ = true;
    }
}

}  // namespace game
