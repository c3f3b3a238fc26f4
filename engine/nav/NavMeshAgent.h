// Moves its object along navmesh paths: accelerates to `speed`, turns toward its motion
// at `angularSpeed`, brakes and stops within `stoppingDistance` of the destination.
// Agents move once per frame after Update. Path requests are answered at once, so
// pathPending is always false after SetDestination returns.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

#include <cstdint>

namespace engine {

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);

    float speed = 3.5f;             // units per second
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // units per second²
    float stoppingDistance = 0.0f;  // stop this close to the destination
    bool autoBraking = true;        // slow down before the destination
    /// While true the agent keeps its path but does not move.
    bool isStopped = false;
    bool updateRotation = true;

    /// Plans a path to the nearest reachable point of `target`. False (and no path) when
    /// the agent is off the mesh or nothing is reachable.
    bool SetDestination(const Vector3& target);
    /// The end of the current path (the target snapped onto the mesh).
    Vector3 destination() const { return destination_; }
    bool pathPending() const { return false; }
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    /// Distance left along the path; infinity while there is no path.
    float remainingDistance() const { return hasPath_ ? remaining_ : Mathf::Infinity; }
    /// False while the agent is disabled or inactive: it cannot be sent anywhere then.
    bool isOnNavMesh() const { return onMesh_ && isActiveAndEnabled(); }
    /// The corner the agent is heading for.
    Vector3 steeringTarget() const;
    Vector3 velocity() const { return velocity_; }
    /// Teleports onto the mesh (false if `position` is not near it) and drops the path.
    bool Warp(const Vector3& position);
    void ResetPath();

    /// Called by the navigation system once per frame.
    void Tick(float deltaTime);

    std::string TypeName() const override { return "NavMeshAgent"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceOnMesh();
    void UpdateRemaining();

    NavMeshPath path_;
    std::size_t nextCorner_ = 0;
    Vector3 destination_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    float remaining_ = 0.0f;
    float currentSpeed_ = 0.0f;
    bool hasPath_ = false;
    bool onMesh_ = false;
    std::uint32_t meshVersion_ = 0;
    std::uint64_t syncedVersion_ = 0;
};

}  // namespace engine
