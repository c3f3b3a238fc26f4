// Reads the enemies as they are this frame; nothing here changes them. The sight ray is cast the
// way an enemy casts it (from its feet to the player raised half a metre, against the layers it
// sees), so a green ray means the enemy would see the player now.
#include "game/AiDebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render_model/DebugOverlay.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/core/GameEvents.h"

namespace game {

namespace {

using engine::Color;
using engine::DebugOverlay;
using engine::Vector3;

// One colour for each kind of drawing, except the sight ray, which takes kSeen or kBlocked from
// the result of its cast.
const Color kDetection{1.0f, 0.85f, 0.2f, 0.9f};
const Color kHearing{0.3f, 0.8f, 1.0f, 0.9f};
const Color kSeen{0.2f, 1.0f, 0.3f, 1.0f};
const Color kBlocked{1.0f, 0.3f, 0.25f, 0.8f};
const Color kPath{1.0f, 0.35f, 1.0f, 1.0f};
const Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};

// Puts the box's eight local corners through its transform, so the drawn volume turns, moves and
// scales with the object instead of staying aligned to the world axes.
void DrawDetection(DebugOverlay::Sink& sink, const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    const Vector3 half = box.size() * 0.5f;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z. For i =
        // 5 (binary 101) the corner is +x, -y, +z. Box receives the corners in this order.
        const Vector3 local = box.center() + Vector3((i & 1) ? half.x : -half.x,
                                                     (i & 2) ? half.y : -half.y,
                                                     (i & 4) ? half.z : -half.z);
        corners[i] = t.TransformPoint(local);
    }
    DebugOverlay::Box(sink, corners, kDetection);
}

// Draws nothing unless the enemy has a child named "Hearing" with an enabled sphere collider on
// it.
void DrawHearing(DebugOverlay::Sink& sink, const Enemy& enemy) {
    const engine::Transform* hearing = enemy.transform().Find("Hearing");
    if (hearing == nullptr) return;
    const auto* ears = hearing->gameObject().GetComponent<engine::SphereCollider>();
    if (ears == nullptr || !ears->isActiveAndEnabled()) return;
    const Vector3 scale = hearing->lossyScale();
    // Unequal scale takes the largest axis, and abs copes with mirrored (negative) scale: radius 2
    // under scale (1, 3, -4) gives 8.
    const float radius = ears->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 centre = hearing->TransformPoint(ears->center());
    // The centre's x and z are kept, but the circle is laid 5 cm above the enemy's own position,
    // with the sphere's full radius whatever its height.
    DebugOverlay::Circle(sink, Vector3(centre.x, enemy.transform().position().y + 0.05f, centre.z),
                         radius, kHearing, 48);
}

void DrawSight(DebugOverlay::Sink& sink, const Enemy& enemy, const engine::Transform& player) {
    const Vector3 origin = enemy.transform().position();
    const Vector3 target = player.position() + Vector3(0, 0.5f, 0);
    // An enemy without characteristics still gets a ray, with a reach of 25.
    const float reach = enemy.enemyCharacteristics ? enemy.enemyCharacteristics->visionRayLength : 25.0f;
    const Vector3 toTarget = target - origin;
    // A player beyond reach gets no line at all, so a kBlocked line means in range but not seen.
    if (toTarget.magnitude() > reach) return;
    engine::RaycastHit hit;
    const bool hitSomething =
        engine::Physics::Raycast(origin, toTarget, hit, reach, enemy.playerLayer, false);
    // Only a hit on something tagged "Player" counts as seen. Another collider in the mask, or no
    // hit at all, gives the kBlocked colour.
    const bool seen = hitSomething && hit.collider != nullptr &&
                      hit.collider->gameObject().CompareTag("Player");
    const Vector3 lift(0, 1.2f, 0);  // drawn at eye height so it shows over furniture
    // With no hit the line runs the whole way to the target; otherwise it stops at what the ray
    // struck.
    sink.Line(origin + lift, (hitSomething ? hit.point : target) + lift, seen ? kSeen : kBlocked);
}

// Joins neighbouring corners of the agent's current path, raised 10 cm.
void DrawPath(DebugOverlay::Sink& sink, const Enemy& enemy) {
    const engine::NavMeshAgent* agent = enemy.agent.Get();
    if (agent == nullptr || !agent->hasPath()) return;
    const std::vector<Vector3>& corners = agent->path().corners;
    const Vector3 lift(0, 0.1f, 0);
    // Starting at 1 means an empty or one-corner path draws nothing; three corners give two
    // segments.
    for (std::size_t i = 1; i < corners.size(); ++i) sink.Line(corners[i - 1] + lift, corners[i] + lift, kPath);
}

// The drawer called through DebugOverlay. It finds the enemies afresh on each call, then draws the
// parts of each active one; a part whose data is missing is left out without stopping the others.
void DrawEnemies(DebugOverlay::Sink& sink) {
    static std::vector<Enemy*> enemies;  // kept: the overlay allocates nothing once warm
    engine::SceneManager::FindObjectsOfType(enemies);
    // May be null, in which case only the sight rays are left out.
    engine::Transform* player = GameEvents::InvokeOnPlayerTransform();
    for (const Enemy* enemy : enemies) {
        if (!enemy->isActiveAndEnabled()) continue;
        // The trigger is held as a general collider, so the cast picks out boxes; a null trigger
        // or another shape gives null and is not drawn.
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(enemy->detectionTrigger.Get());
            box != nullptr && box->isActiveAndEnabled()) {
            DrawDetection(sink, *box);
        }
        DrawHearing(sink, *enemy);
        if (player != nullptr) DrawSight(sink, *enemy, *player);
        DrawPath(sink, *enemy);
        sink.Label(enemy->transform().position() + Vector3(0, 2.85f, 0),
                   StateMachine::StateName(enemy->CurrentState()), kLabel, 0.22f);
    }
}

}  // namespace

// Passes a plain function, so there is no object the overlay would need kept alive.
void RegisterAiDebugOverlay() { DebugOverlay::AddDrawer(&DrawEnemies); }

}  // namespace game
