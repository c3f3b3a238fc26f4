// Internal to engine/physics: Bullet's dynamics world and solver with room made up front for
// the lists a step fills. Bullet grows those lists to the largest step seen so far: a crowd of
// enemies pressing together late in a level makes one island bigger than any before and takes
// them to the heap mid-game. Reserve makes the room for what a level holds when it is built.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::detail {

/// Bullet's sequential-impulse solver, whose working lists can be sized ahead.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    /// Room for one solve of `bodies` bodies touching at `contacts` contact points.
    void Reserve(int bodies, int contacts);
};

/// Bullet's discrete dynamics world solving its islands exactly as Bullet does (batched into
/// groups of at least the solver info's minimum batch size, in island order), with the lists
/// of island bodies and manifolds held here, where they can be sized ahead.
class ReservedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    ReservedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                          ReservedSolver* solver, btCollisionConfiguration* config);
    ~ReservedDynamicsWorld() override;
    ReservedDynamicsWorld(const ReservedDynamicsWorld&) = delete;
    ReservedDynamicsWorld& operator=(const ReservedDynamicsWorld&) = delete;

    /// Room for a step of `objects` collision objects, `bodies` of them bodies, touching in
    /// `manifolds` manifolds of `contacts` points in all.
    void Reserve(int objects, int bodies, int manifolds, int contacts);

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    class IslandBatches;
    std::unique_ptr<IslandBatches> batches_;
    ReservedSolver* solver_;
};

}  // namespace engine::detail
