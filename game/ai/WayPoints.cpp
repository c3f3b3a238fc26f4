// Collecting the waypoint children.
#include "game/ai/WayPoints.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

namespace game {

// Clearing first makes a repeated call rebuild the list instead of doubling it. Grandchildren are
// not taken, and no children leaves it empty.
void WayPoints::GetWayPoints() {
    points.clear();
    const engine::Transform& own = transform();
    for (int i = 0; i < own.childCount(); ++i) points.emplace_back(own.GetChild(i));
    engine::Log::Info("[{}] Collected {} waypoint(s).", gameObject().name, points.size());
}

}  // namespace game
