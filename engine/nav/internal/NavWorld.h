// Internal to engine/nav: the agent list and the mesh helpers agents use. Free of
// Recast/Detour types so agents need not include them.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class NavMeshAgent;
}

namespace engine::nav::detail {

void RegisterAgent(NavMeshAgent& agent);
void UnregisterAgent(NavMeshAgent& agent);
/// The nearest mesh point within the box of half size `extents` around `p`.
bool FindNearest(const Vector3& p, const Vector3& extents, Vector3& out);

}  // namespace engine::nav::detail
