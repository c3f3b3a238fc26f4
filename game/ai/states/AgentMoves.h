// The agent moves every enemy state shares: arrival, stopping and sending the navigation agent,
// each safe on an absent agent.
#pragma once

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

namespace game::agent_moves {

/// No path pending and within the larger of the agent's own stopping distance and `threshold`.
inline bool Arrived(const engine::NavMeshAgent& agent, float threshold) {
    return !agent.pathPending() &&
           agent.remainingDistance() <= std::max(agent.stoppingDistance, threshold);
}

inline bool OnMesh(const engine::NavMeshAgent* agent) {
    return agent != nullptr && agent->isOnNavMesh();
}

/// Holds the agent where it is; an agent off the mesh has nothing to hold.
inline void Stop(engine::NavMeshAgent* agent) {
    if (OnMesh(agent)) agent->isStopped = true;
}

inline void SendTo(engine::NavMeshAgent& agent, const engine::Vector3& destination) {
    agent.isStopped = false;
    agent.SetDestination(destination);
}

}  // namespace game::agent_moves
