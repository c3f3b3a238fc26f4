// Path following: re-place on the mesh when needed, accelerate or brake along the
// corners, and turn toward the motion.
#include "engine/nav/NavMeshAgent.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// How far from the mesh an agent may stand and still be placed on it.
const Vector3 kPlaceExtents(1.0f, 2.0f, 1.0f);
}  // namespace

// Copies the settings only: path, speed and mesh placement start from their defaults, so a clone
// finds its own place in OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      isStopped(other.isStopped),
      updateRotation(other.updateRotation) {}

void NavMeshAgent::OnEnable() {
    nav::detail::RegisterAgent(*this);
    // The room a path takes on its first route, taken now: an agent that first moves late in a
    // level (a far one called by the siren) takes nothing from the heap then.
    path_.corners.reserve(static_cast<std::size_t>(NavMesh::kMaxPathCorners));
    PlaceOnMesh();
}

void NavMeshAgent::OnDisable() {
    nav::detail::UnregisterAgent(*this);
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
}

// Snaps the object to the nearest mesh point inside kPlaceExtents; with none in reach it stays put
// and onMesh_ turns false. Both versions are recorded so that Tick can tell a new bake or an
// outside move from the agent's own.
void NavMeshAgent::PlaceOnMesh() {
    meshVersion_ = NavMesh::version();
    Vector3 onMesh;
    onMesh_ = nav::detail::FindNearest(transform().position(), kPlaceExtents, onMesh);
    if (onMesh_) transform().SetPosition(onMesh);
    // Read after SetPosition, or the next Tick would take this snap for an outside move.
    syncedVersion_ = transform().WorldVersion();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled() || !onMesh_) {
        Log::Error(
            "SetDestination can only be called on an active agent that has been placed on a "
            "NavMesh ({})",
            gameObject().ScenePath());
        return false;
    }
    if (!NavMesh::CalculatePath(transform().position(), target, path_)) {
        // The query was given path_ itself to fill, so a failed request also ends the earlier
        // route.
        hasPath_ = false;
        return false;
    }
    hasPath_ = true;
    // Corner 0 is the start, where the agent already stands; a one-corner path has no other index
    // to use.
    nextCorner_ = path_.corners.size() > 1 ? 1 : 0;
    destination_ = path_.corners.back();
    UpdateRemaining();
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    ResetPath();
    Vector3 onMesh;
    meshVersion_ = NavMesh::version();
    onMesh_ = nav::detail::FindNearest(position, kPlaceExtents, onMesh);
    // Unlike PlaceOnMesh, this moves the object even when no mesh is near, leaving it at the raw
    // position and off the mesh.
    transform().SetPosition(onMesh_ ? onMesh : position);
    syncedVersion_ = transform().WorldVersion();
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    return onMesh_;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    path_.ClearCorners();
    nextCorner_ = 0;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath_ || path_.corners.empty()) return transform().position();
    return path_.corners[std::min(nextCorner_, path_.corners.size() - 1)];
}

// Measures from the agent to its next corner, then along the later segments: 3 units to the corner
// and 4 beyond it give 7.
void NavMeshAgent::UpdateRemaining() {
    if (!hasPath_ || path_.corners.empty()) {
        remaining_ = 0;
        return;
    }
    Vector3 at = transform().position();
    float total = 0;
    for (std::size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        total += Vector3::Distance(at, path_.corners[i]);
        at = path_.corners[i];
    }
    remaining_ = total;
}

void NavMeshAgent::Tick(float dt) {
    // Tested first because a new bake outdates the corners: the path is dropped, and the caller
    // must set a destination again.
    if (meshVersion_ != NavMesh::version()) {
        ResetPath();
        PlaceOnMesh();
    } else if (transform().WorldVersion() != syncedVersion_) {
        // Something else moved us (a knock-back, a teleport): stand where we were put.
        const bool had = hasPath_;
        const Vector3 target = destination_;
        PlaceOnMesh();
        // Replans from the new spot to the old path's end, which is already snapped to the mesh.
        if (had && onMesh_) SetDestination(target);
    }
    // Cleared before the early returns, so an agent that does not move reports no velocity.
    velocity_ = Vector3::zero;
    if (!onMesh_ || !hasPath_ || isStopped || dt <= 0) {
        currentSpeed_ = 0;
        return;
    }
    UpdateRemaining();
    float room = remaining_ - stoppingDistance;
    if (room <= 0) {
        currentSpeed_ = 0;
        return;
    }
    float target = speed;
    // The highest speed that can still brake to zero within room, from v² = 2ad: at acceleration 8
    // with 0.25 units left, that is 2 units per second.
    if (autoBraking && acceleration > 0)
        target = std::min(target, std::sqrt(2 * acceleration * room));
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, target, acceleration * dt);
    // Capped at room so that a long frame cannot carry the agent past the stopping distance.
    float step = std::min(currentSpeed_ * dt, room);

    const Vector3 start = transform().position();
    Vector3 pos = start;
    // One step can round several corners: with 0.5 to go and a corner 0.3 away, the remaining 0.2
    // is spent on the next segment.
    while (step > 1e-6f && nextCorner_ < path_.corners.size()) {
        const Vector3 corner = path_.corners[nextCorner_];
        const float d = Vector3::Distance(pos, corner);
        // A corner at zero distance is taken here too, which keeps the division below from seeing
        // d == 0.
        if (step >= d) {
            pos = corner;
            step -= d;
            ++nextCorner_;
        } else {
            pos += (corner - pos) * (step / d);
            step = 0;
        }
    }
    // Arrival keeps the path, so the index must stay on the last corner.
    if (nextCorner_ >= path_.corners.size()) nextCorner_ = path_.corners.size() - 1;
    velocity_ = (pos - start) / dt;
    transform().SetPosition(pos);

    // Height is dropped so the agent stays upright on slopes, and near-zero motion is skipped
    // because it gives no direction to face.
    const Vector3 flat(velocity_.x, 0, velocity_.z);
    if (updateRotation && flat.sqrMagnitude() > 1e-8f) {
        const Quaternion want = Quaternion::LookRotation(flat.normalized());
        transform().SetRotation(
            Quaternion::RotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
    syncedVersion_ = transform().WorldVersion();
    UpdateRemaining();
}

}  // namespace engine
