#include "engine/physics/internal/ReservedDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::detail {
namespace {

// The island manager keeps its lists of an island's bodies and of the manifolds that need a
// response private, with no way to size them. A member named in an explicit instantiation is
// exempt from access checks: that gives a pointer to each.
template <class Tag, typename Tag::Type Member>
struct MemberPointer {
    friend typename Tag::Type PointerTo(Tag) { return Member; }
};
struct IslandManifolds {
    using Type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
    friend Type PointerTo(IslandManifolds);
};
struct IslandBodies {
    using Type = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
    friend Type PointerTo(IslandBodies);
};
template struct MemberPointer<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct MemberPointer<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

// Bullet's own rule: a joint belongs to the island of its first body that has one.
int IslandOf(const btTypedConstraint* constraint) {
    const btCollisionObject& a = constraint->getRigidBodyA();
    const btCollisionObject& b = constraint->getRigidBodyB();
    return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const {
        return IslandOf(lhs) < IslandOf(rhs);
    }
};

}  // namespace

void ReservedSolver::Reserve(int bodies, int contacts) {
    // One more body than the group holds: the shared fixed body of static contacts.
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    // Up to two friction rows a contact (the second direction when the solver mode asks).
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
}

// The islands of a step handed to the solver in batches, as Bullet's own island callback does:
// islands are gathered until their manifolds and joints pass the minimum batch size, then
// solved as one group.
class ReservedDynamicsWorld::IslandBatches final
    : public btSimulationIslandManager::IslandCallback {
public:
    IslandBatches(btConstraintSolver* solver, btDispatcher* dispatcher)
        : solver_(solver), dispatcher_(dispatcher) {}

    void Reserve(int bodies, int manifolds) {
        bodies_.reserve(bodies);
        manifolds_.reserve(manifolds);
    }

    void Setup(btContactSolverInfo* info, btTypedConstraint** sorted, int count,
               btIDebugDraw* drawer) {
        info_ = info;
        sorted_ = sorted;
        count_ = count;
        drawer_ = drawer;
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {
            // Islands not split: everything comes in one call.
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, &sorted_[0], count_,
                                *info_, drawer_, dispatcher_);
            return;
        }
        btTypedConstraint** first = nullptr;
        int joints = 0;
        int i = 0;
        for (; i < count_; ++i) {
            if (IslandOf(sorted_[i]) == islandId) {
                first = &sorted_[i];
                break;
            }
        }
        for (; i < count_; ++i) {
            if (IslandOf(sorted_[i]) == islandId) ++joints;
        }
        if (info_->m_minimumSolverBatchSize <= 1) {
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, first, joints, *info_,
                                drawer_, dispatcher_);
            return;
        }
        for (i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
        for (i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
        for (i = 0; i < joints; ++i) constraints_.push_back(first[i]);
        if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
    }

    /// Solves the islands gathered so far.
    void Flush() {
        btCollisionObject** bodies = bodies_.size() ? &bodies_[0] : nullptr;
        btPersistentManifold** manifolds = manifolds_.size() ? &manifolds_[0] : nullptr;
        btTypedConstraint** constraints = constraints_.size() ? &constraints_[0] : nullptr;
        solver_->solveGroup(bodies, bodies_.size(), manifolds, manifolds_.size(), constraints,
                            constraints_.size(), *info_, drawer_, dispatcher_);
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

private:
    btConstraintSolver* solver_;
    btDispatcher* dispatcher_;
    btContactSolverInfo* info_ = nullptr;
    btTypedConstraint** sorted_ = nullptr;
    int count_ = 0;
    btIDebugDraw* drawer_ = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

ReservedDynamicsWorld::ReservedDynamicsWorld(btDispatcher* dispatcher,
                                             btBroadphaseInterface* broadphase,
                                             ReservedSolver* solver,
                                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      batches_(std::make_unique<IslandBatches>(solver, dispatcher)),
      solver_(solver) {}

ReservedDynamicsWorld::~ReservedDynamicsWorld() = default;
void ReservedDynamicsWorld::Reserve(int objects, int bodies, int manifolds, int contacts) {
    btSimulationIslandManager& islands = *m_islandManager;
    (islands.*PointerTo(IslandManifolds{})).reserve(manifolds);
    (islands.*PointerTo(IslandBodies{})).reserve(objects);
    // A batch gathers whole islands until it passes the minimum size: the largest batch is
    // the largest island and a batch's worth more.
    const int batch = getSolverInfo().m_minimumSolverBatchSize;
    batches_->Reserve(bodies + batch, manifolds + batch);
    solver_->Reserve(bodies, contacts);
}

// Bullet's own order of work, with the batching callback above in place of its built-in one.
void ReservedDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < getNumConstraints(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** constraints = getNumConstraints() ? &m_sortedConstraints[0] : nullptr;
    batches_->Setup(&solverInfo, constraints, m_sortedConstraints.size(), getDebugDrawer());
    m_constraintSolver->prepareSolve(getCollisionWorld()->getNumCollisionObjects(),
                                     getCollisionWorld()->getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getCollisionWorld()->getDispatcher(),
                                            getCollisionWorld(), batches_.get());
    batches_->Flush();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace engine::detail
