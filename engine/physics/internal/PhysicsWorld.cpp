// The Bullet world: builds simulation objects from colliders and bodies, keeps their poses
// in step, steps them, and hands the contacts to the tracker after each step.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/ReservedDynamicsWorld.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::detail {
namespace {

constexpr float kMinExtent = 0.001f;
// Room for overlapping pairs made at start-up; a level of a few hundred moving objects and
// triggers stays below it.
constexpr int kReservedPairs = 2000;
constexpr btScalar kVolumeLead = 0.5f;

std::unique_ptr<PhysicsWorld>& Slot() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Keeps room for as many manifold pointers as the manifold pool holds, so the dispatcher's
// list never grows during a step. Pairs the trigger pass keeps (TriggerOverlaps) stay in
// Bullet's pair cache, so its other pairs keep their order and so their manifolds and the
// solver theirs, but get no algorithm: they are marked on their first visit and skipped.
class ReservedDispatcher final : public btCollisionDispatcher {
public:
    ReservedDispatcher(btCollisionConfiguration* config, int manifolds)
        : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(manifolds);
    }

    // Bullet's own pass over the pairs in their order (its callback never removes one), less
    // the trigger pass's.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher*) override {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            if (pair.m_internalInfo1 == &kTriggerPassPair) continue;
            if (pair.m_algorithm == nullptr &&
                TriggerOverlaps::Handles(
                    *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                    *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
                pair.m_internalInfo1 = &kTriggerPassPair;
                continue;
            }
            getNearCallback()(pair, *this, info);
        }
    }

private:
    static inline char kTriggerPassPair = 0;  // its address marks a pair, in a slot Bullet leaves alone
};

// Bullet's pair cache grows its pair list and hash tables whenever the number of overlapping
// pairs passes its high-water mark, which a busy level keeps doing for a while. Adding and
// removing enough placeholder pairs once leaves the room in place. The placeholders carry no
// objects, so the world's pair filter is set aside meanwhile; their ids are above any real
// proxy's, and they leave last first, so no real pair moves in the list (its order is the
// order pairs are processed in).
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    if (cache.getOverlappingPairArray().capacity() >= pairs) return;
    constexpr int kFirstPlaceholderId = 1 << 30;
    int proxyCount = 2;
    while (proxyCount * (proxyCount - 1) / 2 < pairs) ++proxyCount;
    std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(proxyCount));
    for (int i = 0; i < proxyCount; ++i) {
        btBroadphaseProxy& p = proxies[static_cast<std::size_t>(i)];
        p.m_uniqueId = kFirstPlaceholderId + i;
        p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
    }
    btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
    cache.setOverlapFilterCallback(nullptr);
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> added;
    added.reserve(static_cast<std::size_t>(pairs));
    for (std::size_t i = 0; i < proxies.size() && cache.getOverlappingPairArray().capacity() < pairs;
         ++i) {
        for (std::size_t j = i + 1;
             j < proxies.size() && cache.getOverlappingPairArray().capacity() < pairs; ++j) {
            cache.addOverlappingPair(&proxies[i], &proxies[j]);
            added.emplace_back(&proxies[i], &proxies[j]);
        }
    }
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        cache.removeOverlappingPair(it->first, it->second, &dispatcher);
    }
    cache.setOverlapFilterCallback(filter);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ObjectTag* t0 = PhysicsWorld::TagOf(o0);
        const ObjectTag* t1 = PhysicsWorld::TagOf(o1);
        if (!t0 || !t1) return false;
        return world_.filter().ShouldPair(*t0, *t1);
    }

private:
    const PhysicsWorld& world_;
};

class DebugDrawAdapter final : public btIDebugDraw {
public:
    explicit DebugDrawAdapter(PhysicsDebugDraw& sink) : sink_(sink) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        sink_.DrawLine(FromBt(from), FromBt(to),
                       Color(static_cast<float>(color.x()), static_cast<float>(color.y()),
                             static_cast<float>(color.z())));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("Bullet: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    PhysicsDebugDraw& sink_;
    int mode_ = DBG_DrawWireframe;
};

// Colliders and bodies switched off and on again (pooled bullets) reuse their proxies and
// Bullet objects instead of the heap. A recycled proxy starts afresh but keeps that storage.
template <class Proxy>
std::unique_ptr<Proxy> TakeSpare(std::vector<std::unique_ptr<Proxy>>& spares) {
    if (spares.empty()) return std::make_unique<Proxy>();
    std::unique_ptr<Proxy> proxy = std::move(spares.back());
    spares.pop_back();
    return proxy;
}

void KeepStorage(ColliderProxy& from, ColliderProxy& to) {
    to.geometry.shape = std::move(from.geometry.shape);
    to.geometry.meshVertices = std::move(from.geometry.meshVertices);
    to.geometry.meshIndices = std::move(from.geometry.meshIndices);
    to.spareObject = std::move(from.spareObject);
}

void KeepStorage(BodyProxy& from, BodyProxy& to) {
    to.spareBody = std::move(from.spareBody);
    to.children = std::move(from.children);
    to.children.clear();
}

template <class Proxy>
void Recycle(std::unique_ptr<Proxy> proxy, std::vector<std::unique_ptr<Proxy>>& spares) {
    Proxy fresh;
    KeepStorage(*proxy, fresh);
    *proxy = std::move(fresh);
    spares.push_back(std::move(proxy));
}

// A Bullet object made anew in the storage of one taken out of the world earlier, if any.
template <class T, class... Args>
std::unique_ptr<T> Rebuilt(std::unique_ptr<T> spare, Args&&... args) {
    if (!spare) return std::make_unique<T>(std::forward<Args>(args)...);
    T* storage = spare.release();
    storage->~T();
    return std::unique_ptr<T>(new (storage) T(std::forward<Args>(args)...));
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<PhysicsWorld>();
        EngineLoop::AddSystem(&PhysicsSystem::Instance());
    }
    return *slot;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return Slot().get();
}

void PhysicsWorld::Destroy() {
    Slot().reset();
}

PhysicsWorld::PhysicsWorld() {
    InstallBulletAllocator();
    btDefaultCollisionConstructionInfo poolSizes;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(poolSizes);
    dispatcher_ = std::make_unique<ReservedDispatcher>(
        config_.get(), poolSizes.m_defaultMaxPersistentManifoldPoolSize);
    sphereContact_ = std::make_unique<SphereContactAlgorithm::CreateFunc>();
    for (const int other : {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other,
                                                 sphereContact_.get());
        dispatcher_->registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE,
                                                 sphereContact_.get());
    }
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // A moving object's tree volume reaches ahead along its motion by this share of its size,
    // so a walking enemy refinds its overlapping pairs every few steps instead of every step
    // (which, in a crowd, is every pair of the crowd). The narrow phase still decides contact.
    broadphase_->setVelocityPrediction(kVolumeLead);
    auto solver = std::make_unique<ReservedSolver>();
    world_ = std::make_unique<ReservedDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver.get(), config_.get());
    solver_ = std::move(solver);
    ReservePairs(*world_->getPairCache(), *dispatcher_, kReservedPairs);
    pairCallback_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(pairCallback_.get());
    // Bounding boxes are refreshed per object when its pose is pushed, not for all 500
    // static boxes of a level on every step.
    world_->setForceUpdateAllAabbs(false);
    appliedGravity_ = Physics::gravity;
    world_->setGravity(ToBt(appliedGravity_));
    emptyShape_ = std::make_unique<btSphereShape>(0.05f);
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects must leave the world before they are destroyed.
    for (auto& p : colliders_) {
        RemoveColliderObject(*p);
        p->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyObject(*b);
        b->rb->proxy_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

// --- Registration ----------------------------------------------------------------------

namespace {

Collider*& OwnerOf(ColliderProxy& p) { return p.collider; }
Rigidbody*& OwnerOf(BodyProxy& b) { return b.rb; }

// The proxy made ahead for this component, taken out of the prepared list, or nullptr.
template <class Proxy, class Owner>
std::unique_ptr<Proxy> TakePrepared(std::vector<std::unique_ptr<Proxy>>& prepared,
                                    const Owner* owner) {
    for (auto& entry : prepared) {
        if (OwnerOf(*entry) != owner) continue;
        std::unique_ptr<Proxy> proxy = std::move(entry);
        entry = std::move(prepared.back());
        prepared.pop_back();
        OwnerOf(*proxy) = nullptr;
        return proxy;
    }
    return nullptr;
}

}  // namespace

void PhysicsWorld::Prepare(Collider& c) {
    if (c.proxy_) return;
    for (const auto& entry : preparedColliders_) {
        if (entry->collider == &c) return;
    }
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->spareObject = std::make_unique<btCollisionObject>();
    BuildShape(c, p->geometry);  // rebuilt in the same storage when the collider comes on
    preparedColliders_.push_back(std::move(p));
    const std::size_t all = colliders_.size() + spareColliders_.size() + preparedColliders_.size();
    colliders_.reserve(all);
    spareColliders_.reserve(all);
}

void PhysicsWorld::Prepare(Rigidbody& rb) {
    if (rb.proxy_) return;
    for (const auto& entry : preparedBodies_) {
        if (entry->rb == &rb) return;
    }
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape_.get());
    b->spareBody = std::make_unique<btRigidBody>(info);
    b->children.reserve(1);
    preparedBodies_.push_back(std::move(b));
    const std::size_t all = bodies_.size() + spareBodies_.size() + preparedBodies_.size();
    bodies_.reserve(all);
    spareBodies_.reserve(all);
}

void PhysicsWorld::ReserveIslands() {
    const std::size_t known = colliders_.size() + bodies_.size() + spareColliders_.size() +
                              spareBodies_.size() + preparedColliders_.size() +
                              preparedBodies_.size();
    const std::size_t room = known + known / 4 + 16;
    // A step's pair changes: a crowd of enemies gathering brings many at once, hearing spheres
    // against the bodies around them (measured: up to twice the objects at 16 times level 5's
    // enemies).
    contacts_.Reserve(3 * known);
    // Overlapping pairs, which in a crowd are mostly those hearing spheres' (up to some twenty
    // per object there).
    ReservePairs(*world_->getPairCache(), *dispatcher_, static_cast<int>(24 * known));
    contacts_.ReserveObjects(room);
    // A crowd pressing on the player stands in one controller move's reach.
    ReserveControllerObstacles(room);
    // Bullet's island and solver lists for a step where every body touches: a crowd of enemies
    // in one island, each against its neighbours, the floor and the walls.
    const std::size_t bodies = bodies_.size() + spareBodies_.size() + preparedBodies_.size();
    static_cast<ReservedDynamicsWorld&>(*world_).Reserve(
        static_cast<int>(room), static_cast<int>(bodies), static_cast<int>(2 * room),
        static_cast<int>(2 * room));
    btUnionFind& islands = world_->getSimulationIslandManager()->getUnionFind();
    // Every step sets the size anew (reset); the storage stays.
    if (static_cast<std::size_t>(islands.getNumElements()) < room) {
        islands.allocate(static_cast<int>(room));
    }
}

void PhysicsWorld::Register(Collider& c) {
    if (c.proxy_) return;
    auto p = TakePrepared(preparedColliders_, &c);
    if (!p) p = TakeSpare(spareColliders_);
    p->collider = &c;
    p->serial = nextSerial_++;
    p->index = colliders_.size();
    p->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.proxy_ = p.get();
    colliders_.push_back(std::move(p));
    ++dirtyCount_;
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    ColliderProxy* p = c.proxy_;
    if (!p) {
        TakePrepared(preparedColliders_, &c);  // never came on: its storage goes
        return;
    }
    const std::uint32_t serial = p->serial;
    DetachFromBody(*p);
    RemoveColliderObject(*p);
    if (p->dirty) --dirtyCount_;
    c.proxy_ = nullptr;
    const std::size_t i = p->index;
    if (i + 1 != colliders_.size()) std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    Recycle(std::move(colliders_.back()), spareColliders_);
    colliders_.pop_back();
    contacts_.EndPairsOf(serial, notify);
    if (notify) FlushMessages();
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = TakePrepared(preparedBodies_, &rb);
    if (!b) b = TakeSpare(spareBodies_);
    b->rb = &rb;
    b->serial = nextSerial_++;
    b->index = bodies_.size();
    rb.proxy_ = b.get();
    bodies_.push_back(std::move(b));
    ++dirtyCount_;
    // Colliders in the body's hierarchy change owner: rebuild them against it.
    for (auto& p : colliders_) {
        if (p->collider->transform().IsChildOf(rb.transform())) MarkDirty(*p->collider);
    }
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) {
        TakePrepared(preparedBodies_, &rb);  // never came on: its storage goes
        return;
    }
    RemoveBodyObject(*b);
    for (ColliderProxy* child : b->children) child->member = nullptr;
    b->children.clear();
    if (b->dirty) --dirtyCount_;
    rb.proxy_ = nullptr;
    const std::size_t i = b->index;
    if (i + 1 != bodies_.size()) std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    Recycle(std::move(bodies_.back()), spareBodies_);
    bodies_.pop_back();
    for (auto& p : colliders_) {
        if (p->attached == &rb || p->collider->transform().IsChildOf(rb.transform())) {
            if (p->attached == &rb) p->attached = nullptr;
            MarkDirty(*p->collider);
        }
    }
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.proxy_ && !c.proxy_->dirty) {
        c.proxy_->dirty = true;
        ++dirtyCount_;
    }
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    if (rb.proxy_ && !rb.proxy_->dirty) {
        rb.proxy_->dirty = true;
        ++dirtyCount_;
    }
}

void PhysicsWorld::MarkAllDirty() {
    for (auto& p : colliders_) MarkDirty(*p->collider);
    for (auto& b : bodies_) MarkDirty(*b->rb);
}

Rigidbody* PhysicsWorld::FindAttachedBody(const Collider& c) const {
    for (const GameObject* go = &c.gameObject(); go != nullptr; go = go->parentObject()) {
        for (const auto& comp : go->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->proxy_) return rb;
        }
    }
    return nullptr;
}

// --- Building simulation objects ---------------------------------------------------------

void PhysicsWorld::RemoveColliderObject(ColliderProxy& p) {
    if (p.object) {
        world_->removeCollisionObject(p.object.get());
        p.spareObject = std::move(p.object);
    }
}

void PhysicsWorld::RemoveBodyObject(BodyProxy& b) {
    if (!b.body) return;
    Rigidbody& rb = *b.rb;
    if (!rb.isKinematic_) {
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    world_->removeRigidBody(b.body.get());
    b.spareBody = std::move(b.body);
    b.compound.reset();
    b.offsetShape.reset();
    if (!b.dirty) {
        b.dirty = true;
        ++dirtyCount_;
    }
}

void PhysicsWorld::DetachFromBody(ColliderProxy& p) {
    if (!p.member) return;
    BodyProxy& b = *p.member;
    // The compound points at this collider's shape: take the body out before it changes.
    RemoveBodyObject(b);
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &p), b.children.end());
    p.member = nullptr;
}

void PhysicsWorld::RebuildCollider(ColliderProxy& p) {
    DetachFromBody(p);
    RemoveColliderObject(p);

    Collider& c = *p.collider;
    Transform& t = c.transform();
    p.cachedTrigger = c.isTrigger;
    p.cachedLayer = c.gameObject().layer();
    p.cachedShapeVersion = c.shapeVersion();
    p.bakedScale = t.lossyScale();
    p.attached = FindAttachedBody(c);
    p.syncedVersion = t.WorldVersion();

    BuildShape(c, p.geometry);
    if (!p.geometry.shape) return;

    const bool onBodyObject = p.attached && &p.attached->gameObject() == &c.gameObject();
    if (!c.isTrigger && !p.isController && onBodyObject) {
        BodyProxy& b = *p.attached->proxy_;
        RemoveBodyObject(b);
        b.children.push_back(&p);
        p.member = &b;
        return;
    }

    p.tag = ObjectTag{};
    p.tag.collider = &p;
    p.tag.trigger = c.isTrigger;
    p.tag.layer = p.cachedLayer;
    p.tag.ignoreId = CollisionFilter::IgnoreIdOf(c);
    if (p.isController) {
        p.tag.motion = Motion::Kinematic;
    } else if (p.attached) {
        p.tag.motion = p.attached->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
        p.tag.bodySerial = p.attached->proxy_->serial;
    }
    p.object = Rebuilt(std::move(p.spareObject));
    p.object->setCollisionShape(p.geometry.shape.get());
    int flags = p.object->getCollisionFlags();
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= p.tag.motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT;
    p.object->setCollisionFlags(flags);
    // Static objects sleep, as Bullet's own static bodies do, so a sleeping body resting on
    // them is left out of the narrow phase until something wakes it; moving ones never sleep,
    // and a static object that moves stays awake from then on (a door, the player's hand), so
    // what it passes over is seen whether it sleeps or not.
    p.object->forceActivationState(p.tag.motion == Motion::Static ? ISLAND_SLEEPING
                                                                  : DISABLE_DEACTIVATION);
    p.object->setFriction(0.6f);
    p.object->setUserPointer(&p.tag);
    SyncColliderPose(p, true);
    world_->addCollisionObject(p.object.get(), 1, -1);
}

void PhysicsWorld::RebuildBody(BodyProxy& b) {
    RemoveBodyObject(b);
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    auto fillCompound = [&b](btCompoundShape& compound) {
        for (ColliderProxy* child : b.children) {
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(child->geometry.localCenter));
            compound.addChildShape(local, child->geometry.shape.get());
        }
    };
    btCollisionShape* shape = emptyShape_.get();
    b.shapeOffset = Vector3::zero;
    // A single child goes in bare: every new pair with a compound makes Bullet allocate its
    // per-pair child tables, which a moving enemy does at every step; Bullet's continuous
    // collision also only sweeps convex shapes. Off-centre, a kinematic body's pose moves to
    // the child's centre, so Bullet's own sphere, capsule and box tests apply; a dynamic
    // body keeps its centre of mass and gets the offset built into a hull instead.
    if (b.children.size() == 1) {
        ColliderProxy& only = *b.children.front();
        if (only.geometry.localCenter == Vector3::zero) {
            shape = only.geometry.shape.get();
        } else if (rb.isKinematic_) {
            shape = only.geometry.shape.get();
            b.shapeOffset = only.geometry.localCenter;
        } else if ((b.offsetShape =
                        MakeOffsetShape(*only.geometry.shape, only.geometry.localCenter))) {
            shape = b.offsetShape.get();
        }
    }
    if (shape == emptyShape_.get() && !b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>();
        fillCompound(*b.compound);
        shape = b.compound.get();
    }
    const float mass = rb.isKinematic_ ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (b.offsetShape) {
            // The inertia a compound would give, so the offset shape moves the body alike.
            btCompoundShape reference(false);
            fillCompound(reference);
            reference.calculateLocalInertia(mass, inertia);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = 1.0f - std::exp(-std::max(0.0f, rb.drag_));
    info.m_angularDamping = 1.0f - std::exp(-std::max(0.0f, rb.angularDrag_));
    info.m_friction = 0.6f;
    b.body = Rebuilt(std::move(b.spareBody), info);

    b.moved = rb.hasMovePosition_ || rb.hasMoveRotation_;
    const btTransform pose = BulletPose(b, rb.hasMovePosition_ ? rb.movePosition_ : t.position(),
                                        rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation());
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);

    b.tag = ObjectTag{};
    b.tag.body = &b;
    b.tag.motion = rb.isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
    b.tag.layer = rb.gameObject().layer();
    b.tag.bodySerial = b.serial;
    b.tag.hollow = b.children.empty();
    if (!b.children.empty())
        b.tag.ignoreId = CollisionFilter::IgnoreIdOf(*b.children.front()->collider);
    b.body->setUserPointer(&b.tag);
    if (rb.isKinematic_) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!rb.useGravity_) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    const auto c = rb.constraints_;
    using RC = RigidbodyConstraints;
    b.body->setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0 : 1,
                                      HasConstraint(c, RC::FreezePositionY) ? 0 : 1,
                                      HasConstraint(c, RC::FreezePositionZ) ? 0 : 1));
    b.body->setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0 : 1,
                                       HasConstraint(c, RC::FreezeRotationY) ? 0 : 1,
                                       HasConstraint(c, RC::FreezeRotationZ) ? 0 : 1));
    if (rb.ccdMode_ != CollisionDetectionMode::Discrete && !b.children.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const btScalar extent =
            std::max<btScalar>(kMinExtent, std::min({half.x(), half.y(), half.z()}));
        b.body->setCcdMotionThreshold(extent * 0.5f);
        b.body->setCcdSweptSphereRadius(extent * 0.8f);
    }
    world_->addRigidBody(b.body.get(), 1, -1);
    if (!rb.useGravity_) b.body->setGravity(btVector3(0, 0, 0));
    if (!rb.isKinematic_) {
        b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
    }
    b.syncedVersion = t.WorldVersion();
    b.lastPosition = t.position();
}

// --- Per-step synchronisation ------------------------------------------------------------

void PhysicsWorld::SyncColliderPose(ColliderProxy& p, bool force) {
    Transform& t = p.collider->transform();
    const std::uint64_t v = t.WorldVersion();
    if (!force && v == p.syncedVersion) return;
    p.syncedVersion = v;
    if (!force && t.lossyScale() != p.bakedScale) {
        RebuildCollider(p);
        return;
    }
    if (!p.object) return;
    btTransform pose;
    if (p.isController) {
        Vector3 center;
        float r = 0, h = 0;
        static_cast<CharacterController*>(p.collider)->WorldCapsule(center, r, h);
        pose.setIdentity();
        pose.setOrigin(ToBt(center));
    } else {
        const Quaternion q = t.rotation();
        pose.setRotation(ToBt(q));
        pose.setOrigin(ToBt(t.position() + q * p.geometry.localCenter));
    }
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    if (force) return;
    if (p.object->getActivationState() == ISLAND_SLEEPING)
        p.object->forceActivationState(DISABLE_DEACTIVATION);
    world_->updateSingleAabb(p.object.get());
}

btTransform PhysicsWorld::BulletPose(BodyProxy& b, const Vector3& position,
                                     const Quaternion& rotation) {
    b.position = position;
    b.rotation = rotation;
    btTransform pose;
    pose.setRotation(ToBt(rotation));
    pose.setOrigin(
        ToBt(b.shapeOffset == Vector3::zero ? position : position + rotation * b.shapeOffset));
    return pose;
}

Vector3 PhysicsWorld::PosePosition(const BodyProxy& b) {
    if (b.shapeOffset != Vector3::zero || !b.body) return b.position;
    return FromBt(b.body->getWorldTransform().getOrigin());
}

Quaternion PhysicsWorld::PoseRotation(const BodyProxy& b) {
    if (b.shapeOffset != Vector3::zero || !b.body) return b.rotation;
    return FromBt(b.body->getWorldTransform().getRotation());
}

void PhysicsWorld::SyncBodyPose(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Transform& t = rb.transform();
    const std::uint64_t v = t.WorldVersion();
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        const btTransform pose =
            BulletPose(b, rb.hasMovePosition_ ? rb.movePosition_ : PosePosition(b),
                       rb.hasMoveRotation_ ? rb.moveRotation_ : PoseRotation(b));
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        b.moved = true;
        // A kinematic body keeps its interpolation pose so Bullet derives the sweep
        // velocity and pushes what it meets; a dynamic one is simply placed.
        body.setWorldTransform(pose);
        if (!rb.isKinematic_) body.setInterpolationWorldTransform(pose);
        body.activate(true);
        world_->updateSingleAabb(&body);
    } else if (v != b.syncedVersion) {
        const btTransform pose = BulletPose(b, t.position(), t.rotation());
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        world_->updateSingleAabb(&body);
    }
    b.syncedVersion = v;
    if (!rb.isKinematic_) {
        if (rb.pendingForce_ != Vector3::zero) {
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.activate(true);
        }
        if (rb.pendingTorque_ != Vector3::zero) {
            body.applyTorque(ToBt(rb.pendingTorque_));
            body.activate(true);
        }
    }
    rb.pendingForce_ = rb.pendingTorque_ = Vector3::zero;
    b.earlierVelocity = b.preStepVelocity;
    b.preStepVelocity = FromBt(body.getLinearVelocity());
    if (b.shapeOffset != Vector3::zero) {
        // Bullet's velocity is the child centre's; the body's is its transform origin's.
        b.preStepVelocity -=
            Vector3::Cross(FromBt(body.getAngularVelocity()), b.rotation * b.shapeOffset);
    }
}

void PhysicsWorld::Sync(bool poses) {
    // Colliders first: a rebuilt collider may leave its body needing a rebuild.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& p = *colliders_[i];
        Collider& c = *p.collider;
        if (!p.dirty &&
            (c.isTrigger != p.cachedTrigger || c.gameObject().layer() != p.cachedLayer ||
             c.shapeVersion() != p.cachedShapeVersion)) {
            p.dirty = true;
            ++dirtyCount_;
        }
        if (p.dirty) {
            p.dirty = false;
            --dirtyCount_;
            RebuildCollider(p);
        } else if (poses) {
            SyncColliderPose(p, false);
        }
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyProxy& b = *bodies_[i];
        if (!b.dirty && b.body &&
            (b.tag.layer != b.rb->gameObject().layer() ||
             (b.tag.motion == Motion::Kinematic) != b.rb->isKinematic_)) {
            RemoveBodyObject(b);
        }
        if (b.dirty) {
            b.dirty = false;
            --dirtyCount_;
            RebuildBody(b);
            if (poses) SyncBodyPose(b);
        } else if (poses) {
            SyncBodyPose(b);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    if (Physics::gravity != appliedGravity_) {
        appliedGravity_ = Physics::gravity;
        world_->setGravity(ToBt(appliedGravity_));
        for (auto& b : bodies_) {
            if (b->body && b->rb->useGravity_) b->body->activate(true);
        }
    }
    Sync(true);
    KeepSleepersInDynamicSet();
    // Where Bullet's narrow phase sees them: dynamic bodies move only after it.
    contacts_.FindTriggerOverlaps(world_->getCollisionObjectArray(), filter_);
    world_->stepSimulation(dt, 0);
    RebuildStillTreeWhenItGrew();

    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.body) continue;
        const bool write = b.rb->isKinematic_ ? b.moved : b.body->isActive();
        b.moved = false;
        if (!write) continue;
        Transform& t = b.rb->transform();
        const Vector3 pos = PosePosition(b);
        const Quaternion rot = PoseRotation(b);
        if (pos != t.position() || rot != t.rotation()) t.SetPositionAndRotation(pos, rot);
        b.syncedVersion = t.WorldVersion();
    }

    contacts_.Collect(*dispatcher_, filter_);
    contacts_.QueueChanges();
    FlushMessages();
}

// Bullet's tree broadphase moves an object it has not seen move for two steps into its
// static tree and back when it moves again, allocating a tree node each way. Bullet refreshes
// the bounds of every awake object; refreshing the sleeping bodies too keeps them all in the
// moving tree (unchanged bounds cost one containment test).
void PhysicsWorld::KeepSleepersInDynamicSet() {
    for (auto& b : bodies_) {
        if (b->body && !b->body->isActive()) world_->updateSingleAabb(b->body.get());
    }
}

// Objects that have not moved for two steps (walls, floors, furniture) settle into the
// broadphase's second tree one insertion at a time, which leaves it much deeper than a tree
// built over all of them at once; every ray and sweep walks it (the loot scanner casts one per
// item in view each frame). Rebuilt top-down once a level's worth of objects has settled, and
// again only when it has grown or shrunk by an eighth since, not as the odd door or body comes
// and goes.
void PhysicsWorld::RebuildStillTreeWhenItGrew() {
    btDbvt& still = broadphase_->m_sets[1];
    const int change = std::abs(still.m_leaves - stillTreeLeaves_);
    if (change == 0 || change * 8 < std::max(stillTreeLeaves_, 64)) return;
    still.optimizeTopDown();
    stillTreeLeaves_ = still.m_leaves;
}

// --- Pairs and messages ------------------------------------------------------------------

void PhysicsWorld::SetIgnoredPair(const Collider& a, const Collider& b, bool ignore) {
    if (!filter_.SetIgnoredPair(CollisionFilter::IgnoreIdOf(a), CollisionFilter::IgnoreIdOf(b),
                                ignore))
        return;
    // Re-adding the objects makes the broadphase ask the filter again.
    MarkDirty(const_cast<Collider&>(a));
    MarkDirty(const_cast<Collider&>(b));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    filter_.SetLayerCollision(a, b, collide);
    MarkAllDirty();
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* object, int childIndex) {
    const ObjectTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider->collider;
    if (!tag->body || tag->body->children.empty()) return nullptr;
    const auto& children = tag->body->children;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= children.size()) childIndex = 0;
    return children[static_cast<std::size_t>(childIndex)]->collider;
}

const btCollisionObject* PhysicsWorld::ObjectOf(const Collider& c) {
    if (!c.proxy_) return nullptr;
    if (c.proxy_->object) return c.proxy_->object.get();
    if (c.proxy_->member) return c.proxy_->member->body.get();
    return nullptr;
}

std::uint32_t PhysicsWorld::SerialOf(const Collider& c) {
    return c.proxy_ ? c.proxy_->serial : 0;
}

Vector3 PhysicsWorld::VelocityOf(const Collider& c) {
    const ColliderProxy* p = c.proxy_;
    if (!p) return Vector3::zero;
    if (p->isController) return static_cast<const CharacterController&>(c).velocity();
    const BodyProxy* b = p->member ? p->member : (p->attached ? p->attached->proxy_ : nullptr);
    if (!b) return Vector3::zero;
    // Bullet's solver starts slowing a body a step before the contact closes, so the
    // speed at impact is the larger of the last two pre-step velocities.
    return b->earlierVelocity.sqrMagnitude() > b->preStepVelocity.sqrMagnitude()
               ? b->earlierVelocity
               : b->preStepVelocity;
}

void PhysicsWorld::PlaceController(CharacterController& cc, const Vector3& worldCenter) {
    ColliderProxy* p = cc.proxy_;
    if (!p || !p->object) return;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(ToBt(worldCenter));
    p->object->setWorldTransform(pose);
    p->object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(p->object.get());
}

void PhysicsWorld::DrawColliders(PhysicsDebugDraw& sink) {
    DebugDrawAdapter adapter(sink);
    world_->setDebugDrawer(&adapter);
    world_->debugDrawWorld();
    world_->setDebugDrawer(nullptr);
}

}  // namespace engine::detail
