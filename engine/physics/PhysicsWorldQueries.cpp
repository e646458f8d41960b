// Ray and overlap queries of PhysicsWorld.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayBatch.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using LocalRayResult = btCollisionWorld::LocalRayResult;

// Bullet needs a finite ray; this is far beyond any level and keeps float precision of hit distances
// (fraction × length) well under a millimetre at level scale.
constexpr float kLongestRay = 1.0e5f;

// Which colliders a query considers: layer mask and triggers, at object level (before any narrow phase, from
// the broadphase filter group, which holds the layer bits) and per collider (body children).
struct QueryFilter {
    std::uint32_t layerMask;
    bool hitTriggers;

    bool Wants(const btBroadphaseProxy* proxy) const {
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == PhysicsWorld::kObjectBody) return true;
        if (o->getUserIndex() != PhysicsWorld::kObjectCollider) return false;  // query objects and the like
        return hitTriggers || o->hasContactResponse();
    }
    bool Wants(const Collider* c) const {
        if (!c || !c->inWorld() || !((layerMask >> (c->gameObject()->layer() & 31)) & 1u)) return false;
        return hitTriggers || !c->appliedTrigger();
    }
};

bool HitsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// World pose of a collider's shape as Bullet holds it.
btTransform ShapePose(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == PhysicsWorld::kObjectBody) {
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
            return object->getWorldTransform() * compound->getChildTransform(childIndex);
    }
    return object->getWorldTransform();
}

// Whether `p` (world) is strictly inside the collider's shape: a ray starting there does not report it.
bool StartsInside(const ColliderGeometry& g, const btTransform& pose, const btVector3& p) {
    constexpr float kInside = 1e-4f;  // a start on the surface is outside
    const Vector3 l = ToVector3(pose.invXform(p));
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return std::fabs(l.x) < g.halfExtents.x - kInside && std::fabs(l.y) < g.halfExtents.y - kInside &&
                   std::fabs(l.z) < g.halfExtents.z - kInside;
        case ColliderGeometry::Kind::Sphere: return l.magnitude() < g.radius - kInside;
        case ColliderGeometry::Kind::Capsule: {
            Vector3 core;
            core[g.axis] = std::clamp(l[g.axis], -g.halfHeight, g.halfHeight);
            return (l - core).magnitude() < g.radius - kInside;
        }
    }
    return false;
}

// Shared by the closest and the all-hits callbacks: resolves, filters and rejects start-inside hits.
struct RayFilter : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from;
    RayFilter(const QueryFilter& f, const btVector3& origin) : filter(f), from(origin) {
        // Filters are checked both ways; ours replace Bullet's, but keep its own fields permissive too.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Wants(proxy); }

    Collider* Accept(const LocalRayResult& r) const {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!filter.Wants(c)) return nullptr;
        if (StartsInside(c->appliedGeometry(), ShapePose(r.m_collisionObject, child), from)) return nullptr;
        return c;
    }
};

struct ClosestRay : RayFilter {
    Collider* collider = nullptr;
    btVector3 normal;
    using RayFilter::RayFilter;
    btScalar addSingleResult(LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        Collider* c = Accept(r);
        if (!c) return m_closestHitFraction;
        collider = c;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects hits as (fraction, collider, normal); the sink decides where they go.
template <class Sink>
struct AllRays : RayFilter {
    Sink& sink;
    AllRays(const QueryFilter& f, const btVector3& origin, Sink& s) : RayFilter(f, origin), sink(s) {}
    btScalar addSingleResult(LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = Accept(r);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        sink.Add(r.m_hitFraction, c,
                 normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return m_closestHitFraction;  // 1: keep going
    }
};

// Walks the broadphase as btCollisionWorld::rayTest does, but meets plain boxes (the walls and floors of
// a level, most of what rays meet) with an exact slab test instead of Bullet's general convex cast, which
// costs several times more; every other shape goes through Bullet as before.
struct BoxFastRay : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback& result;

    BoxFastRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), result(r) {
        fromPose.setIdentity();
        fromPose.setOrigin(f);
        toPose.setIdentity();
        toPose.setOrigin(t);
        const btVector3 d = (t - f).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = d.dot(t - f);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        Visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    void Visit(btCollisionObject* object) {
        if (!result.needsCollision(object->getBroadphaseHandle())) return;
        const btCollisionShape* shape = object->getCollisionShape();
        if (Simple(shape)) {
            Exact(object, shape, object->getWorldTransform(), nullptr);
            return;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            // A body: its children one by one when all are plain shapes (characters' capsules, doors' boxes).
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool plain = true;
            for (int i = 0, n = compound->getNumChildShapes(); plain && i < n; ++i)
                plain = Simple(compound->getChildShape(i));
            if (plain) {
                for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i) {
                    btCollisionWorld::LocalShapeInfo part;
                    part.m_shapePart = -1;
                    part.m_triangleIndex = i;
                    Exact(object, compound->getChildShape(i),
                          object->getWorldTransform() * compound->getChildTransform(i), &part);
                }
                return;
            }
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
    }

    // Boxes, spheres and capsules at their own size are met exactly here; Bullet's general convex cast for
    // them cost several times more (a scan's short rays all start inside their own character's capsule).
    static bool Simple(const btCollisionShape* shape) {
        const int type = shape->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
            return false;
        const btVector3& s = shape->getLocalScaling();
        return s.x() == 1 && s.y() == 1 && s.z() == 1;
    }

    void Exact(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
               btCollisionWorld::LocalShapeInfo* part) {
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: Box(object, static_cast<const btBoxShape*>(shape), pose, part); return;
            case SPHERE_SHAPE_PROXYTYPE: {
                const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
                Round(object, pose, btVector3(0, 0, 0), btVector3(0, 0, 0), r, part);
                return;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCapsuleShape*>(shape);
                btVector3 tip(0, 0, 0);
                tip[c->getUpAxis()] = c->getHalfHeight();
                Round(object, pose, -tip, tip, c->getRadius(), part);
                return;
            }
            default: return;
        }
    }

    // The ray against the points within `r` of the segment a–b (local to `pose`): a sphere when a = b.
    void Round(const btCollisionObject* object, const btTransform& pose, const btVector3& a, const btVector3& b,
               btScalar r, btCollisionWorld::LocalShapeInfo* part) {
        constexpr btScalar kSurface = 1e-4f;  // a start this close inside the surface counts as on it
        const btVector3 o = pose.invXform(from);
        const btVector3 d = pose.getBasis().transpose() * (to - from);
        const btScalar len = d.length();
        if (!(len > 0)) return;
        const btVector3 u = d / len;
        const btVector3 ab = b - a;
        const btScalar abab = ab.length2();
        const auto closest = [&](const btVector3& p) {
            const btScalar t = abab > 0 ? std::clamp((p - a).dot(ab) / abab, btScalar(0), btScalar(1)) : btScalar(0);
            return a + ab * t;
        };
        if ((o - closest(o)).length() < r - kSurface) return;  // starts inside: never reported
        btScalar hit = BT_LARGE_FLOAT;
        const auto sphere = [&](const btVector3& c) {
            const btVector3 oc = o - c;
            const btScalar bq = oc.dot(u), cq = oc.length2() - r * r, disc = bq * bq - cq;
            if (disc < 0) return;
            const btScalar t = -bq - std::sqrt(disc);
            if (t >= -kSurface && t < hit) hit = t;
        };
        sphere(a);
        if (abab > 0) {
            sphere(b);
            // The side of the cylinder between the caps.
            const btVector3 oa = o - a;
            const btScalar bard = ab.dot(u), baoa = ab.dot(oa);
            const btScalar qa = abab - bard * bard;
            if (qa > btScalar(1e-12) * abab) {
                const btScalar qb = abab * oa.dot(u) - baoa * bard;
                const btScalar qc = abab * oa.length2() - baoa * baoa - r * r * abab;
                const btScalar disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const btScalar t = (-qb - std::sqrt(disc)) / qa;
                    const btScalar y = baoa + t * bard;
                    if (y > 0 && y < abab && t >= -kSurface && t < hit) hit = t;
                }
            }
        }
        if (hit == BT_LARGE_FLOAT || hit > len) return;
        hit = std::max(hit, btScalar(0));
        const btScalar fraction = hit / len;
        if (fraction > result.m_closestHitFraction) return;
        const btVector3 p = o + u * hit;
        btVector3 normal = p - closest(p);
        normal = normal.length2() > 0 ? normal.normalized() : -u;
        LocalRayResult res(object, part, pose.getBasis() * normal, fraction);
        result.addSingleResult(res, true);
    }

    // Whether the part of the ray short of the closest hit so far meets the box (grown a little, so that
    // the box never rejects what the broadphase's own ray walk would visit).
    bool MeetsBox(const Vector3& min, const Vector3& max) const {
        constexpr btScalar kGrow = 1e-3f;
        btScalar enter = 0, exit = m_lambda_max * result.m_closestHitFraction;
        for (int i = 0; i < 3; ++i) {
            const btScalar lo = min[i] - kGrow, hi = max[i] + kGrow;
            if (m_rayDirectionInverse[i] == btScalar(BT_LARGE_FLOAT)) {
                if (from[i] < lo || from[i] > hi) return false;
                continue;
            }
            btScalar t1 = (lo - from[i]) * m_rayDirectionInverse[i], t2 = (hi - from[i]) * m_rayDirectionInverse[i];
            if (t1 > t2) std::swap(t1, t2);
            enter = std::max(enter, t1);
            exit = std::min(exit, t2);
            if (enter > exit) return false;
        }
        return true;
    }

    void Box(const btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
             btCollisionWorld::LocalShapeInfo* part) {
        constexpr btScalar kSurface = 1e-4f;  // a start this close inside the surface counts as on it
        const btVector3 a = pose.invXform(from);
        const btVector3 d = pose.invXform(to) - a;
        const btVector3 h = box->getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -h[i] || a[i] > h[i]) return;
                continue;
            }
            btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
            btScalar s = -1;  // entering through the -h face
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = s;
            }
            exit = std::min(exit, t2);
            if (enter > exit) return;
        }
        if (axis < 0 || exit < 0 || enter > 1) return;
        if (enter < 0) {
            if (-enter * d.length() > kSurface) return;  // starts inside: never reported
            enter = 0;
        }
        if (enter > result.m_closestHitFraction) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        LocalRayResult hit(object, part, pose.getBasis() * normal, enter);
        result.addSingleResult(hit, true);
    }
};

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    BoxFastRay walker(from, to, result);
    const btVector3 none(0, 0, 0);
    world.getBroadphase()->rayTest(from, to, walker, none, none);
}

struct RayGeometry {
    btVector3 from, to, dir;
    float length;
    bool valid;
};

RayGeometry MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance) {
    RayGeometry g{};
    const float len = direction.magnitude();
    g.valid = len > 1e-12f && maxDistance > 0 && std::isfinite(len);
    if (!g.valid) return g;
    g.length = std::min(std::isnan(maxDistance) ? 0.0f : maxDistance, kLongestRay);
    g.dir = ToBullet(direction / len);
    g.from = ToBullet(origin);
    g.to = g.from + g.dir * g.length;
    return g;
}

RaycastHit MakeHit(const RayGeometry& ray, float fraction, Collider* c, const btVector3& normal) {
    RaycastHit h;
    h.distance = fraction * ray.length;
    h.point = ToVector3(ray.from + ray.dir * h.distance);
    h.normal = ToVector3(normal.length2() > 0 ? normal.normalized() : normal);
    h.collider = c;
    return h;
}

// Into a fixed buffer, nearest first; when full, a nearer hit pushes the farthest out.
struct SortedBuffer {
    const RayGeometry& ray;
    RaycastHit* out;
    int capacity;
    int count = 0;
    void Add(float fraction, Collider* c, const btVector3& normal) {
        if (capacity <= 0) return;
        const float d = fraction * ray.length;
        if (count == capacity && d >= out[count - 1].distance) return;
        int i = count < capacity ? count++ : capacity - 1;
        while (i > 0 && out[i - 1].distance > d) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = MakeHit(ray, fraction, c, normal);
    }
};

struct VectorSink {
    const RayGeometry& ray;
    std::vector<RaycastHit>& out;
    void Add(float fraction, Collider* c, const btVector3& normal) { out.push_back(MakeHit(ray, fraction, c, normal)); }
};

// Contact test of a query shape: colliders touching it (distance <= 0), each once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query;
    Collider** results;
    int capacity;
    int count = 0;
    OverlapCallback(const QueryFilter& f, const btCollisionObject* q, Collider** r, int cap)
        : filter(f), query(q), results(r), capacity(cap) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return count < capacity && proxy->m_clientObject != query && filter.Wants(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (count >= capacity || cp.getDistance() > 0) return 0;
        const bool otherIs1 = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* w = otherIs1 ? w1 : w0;
        // A body's child shape carries its collider; the index is the fallback.
        auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer());
        if (!c) c = PhysicsWorld::ColliderOf(w->getCollisionObject(), otherIs1 ? index1 : index0);
        if (!filter.Wants(c)) return 0;
        for (int i = 0; i < count; ++i)
            if (results[i] == c) return 0;
        results[count++] = c;
        return 0;
    }
};

// Whether a ray from p can never report the shape: p lies inside it deeper than the exact tests' own
// "starts inside" tolerance, with room to spare for rounding. Decided without any direction, so it holds
// for every ray from p.
bool HoldsPoint(const btCollisionShape* shape, const btTransform& pose, const btVector3& p) {
    constexpr btScalar kDepth = 1e-4f + 1e-3f;
    const btVector3 o = pose.invXform(p);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            for (int i = 0; i < 3; ++i)
                if (!(h[i] - std::fabs(o[i]) > kDepth)) return false;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: return o.length() < static_cast<const btSphereShape*>(shape)->getRadius() - kDepth;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            const int axis = c->getUpAxis();
            btVector3 q(0, 0, 0);  // the nearest point of the capsule's segment
            q[axis] = std::clamp(o[axis], -c->getHalfHeight(), c->getHalfHeight());
            return (o - q).length() < c->getRadius() - kDepth;
        }
        default: return false;
    }
}

// HoldsPoint for a collider as the ray walk meets it: one plain shape, or a body whose plain children all
// hold the point; anything else is left to the exact test.
bool NeverReportsFrom(const btCollisionObject* object, const btVector3& p) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (BoxFastRay::Simple(shape)) return HoldsPoint(shape, object->getWorldTransform(), p);
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        if (!BoxFastRay::Simple(child) ||
            !HoldsPoint(child, object->getWorldTransform() * compound->getChildTransform(i), p))
            return false;
    }
    return true;
}

// Broadphase boxes touching a query box, on the mask.
struct GatherCallback : btBroadphaseAabbCallback {
    QueryFilter filter;
    btVector3 centre;
    std::vector<RayCandidate>& out;
    GatherCallback(const QueryFilter& f, const btVector3& c, std::vector<RayCandidate>& o)
        : filter(f), centre(c), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter.Wants(proxy)) return true;
        // The leaf's box, which may be grown beyond the object's: what the broadphase's ray walk tests.
        const btDbvtVolume& v = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        btVector3 nearest = centre;
        nearest.setMax(v.Mins());
        nearest.setMin(v.Maxs());
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        out.push_back({object, ToVector3(v.Mins()), ToVector3(v.Maxs()),
                       static_cast<float>((nearest - centre).length()), NeverReportsFrom(object, centre)});
        return true;
    }
};

}  // namespace

void PhysicsWorld::GatherRayCandidates(const Vector3& min, const Vector3& max, const Vector3& centre,
                                       std::uint32_t layerMask, std::vector<RayCandidate>& out) {
    out.clear();
    if (autoSyncTransforms_) SyncTransforms();
    GatherCallback cb({layerMask, true}, ToBullet(centre), out);
    world_->getBroadphase()->aabbTest(ToBullet(min), ToBullet(max), cb);
    std::sort(out.begin(), out.end(),
              [](const RayCandidate& a, const RayCandidate& b) { return a.nearest < b.nearest; });
}

bool PhysicsWorld::RaycastAmong(const std::vector<RayCandidate>& candidates, const Vector3& centre,
                                const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const RayGeometry ray = MakeRay(origin, direction, maxDistance);
    if (!ray.valid) return false;
    ClosestRay cb({layerMask, HitsTriggers(triggers, queriesHitTriggers_)}, ray.from);
    BoxFastRay walker(ray.from, ray.to, cb);
    // No point of the ray short of its closest hit is farther from the centre than this.
    const bool fromCentre = origin == centre;
    const float offset = fromCentre ? 0.0f : (origin - centre).magnitude();
    for (const RayCandidate& c : candidates) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        if (c.nearest > offset + ray.length * cb.m_closestHitFraction + 1e-3f) break;
        if (fromCentre && c.holdsCentre) continue;
        if (walker.MeetsBox(c.min, c.max)) walker.Visit(c.object);
    }
    if (!cb.collider) return false;
    if (hit) *hit = MakeHit(ray, cb.m_closestHitFraction, cb.collider, cb.normal);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const RayGeometry ray = MakeRay(origin, direction, maxDistance);
    if (!ray.valid) return false;
    if (autoSyncTransforms_) SyncTransforms();
    ClosestRay cb({layerMask, HitsTriggers(triggers, queriesHitTriggers_)}, ray.from);
    RayTest(*world_, ray.from, ray.to, cb);
    if (!cb.collider) return false;
    if (hit) *hit = MakeHit(ray, cb.m_closestHitFraction, cb.collider, cb.normal);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::uint32_t layerMask, RaycastHit* buffer, int bufferSize,
                             QueryTriggerInteraction triggers) {
    const RayGeometry ray = MakeRay(origin, direction, maxDistance);
    if (!ray.valid || !buffer || bufferSize <= 0) return 0;
    if (autoSyncTransforms_) SyncTransforms();
    SortedBuffer sink{ray, buffer, bufferSize};
    AllRays<SortedBuffer> cb({layerMask, HitsTriggers(triggers, queriesHitTriggers_)}, ray.from, sink);
    RayTest(*world_, ray.from, ray.to, cb);
    return sink.count;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, std::vector<RaycastHit>& out, QueryTriggerInteraction triggers) {
    out.clear();
    const RayGeometry ray = MakeRay(origin, direction, maxDistance);
    if (!ray.valid) return;
    if (autoSyncTransforms_) SyncTransforms();
    VectorSink sink{ray, out};
    AllRays<VectorSink> cb({layerMask, HitsTriggers(triggers, queriesHitTriggers_)}, ray.from, sink);
    RayTest(*world_, ray.from, ray.to, cb);
    // Bullet reports hits in broadphase order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, Collider** results, int maxResults,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!results || maxResults <= 0 || !(radius >= 0)) return 0;
    if (autoSyncTransforms_) SyncTransforms();
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback cb({layerMask, HitsTriggers(triggers, queriesHitTriggers_)}, queryObject_.get(), results,
                       maxResults);
    world_->contactTest(queryObject_.get(), cb);
    return cb.count;
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask) {
    Collider* any = nullptr;
    return OverlapSphere(center, radius, &any, 1, layerMask, QueryTriggerInteraction::Ignore) > 0;
}

bool PhysicsWorld::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, std::uint32_t layerMask) {
    const Vector3 d = point1 - point0;
    const float len = d.magnitude();
    if (len < 1e-6f) return CheckSphere(point0, radius, layerMask);
    if (!(radius >= 0)) return false;
    if (autoSyncTransforms_) SyncTransforms();
    *queryCapsule_ = btCapsuleShape(radius, len);  // along y, cylinder part = the segment
    const btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), ToBullet(d / len));
    queryObject_->setCollisionShape(queryCapsule_.get());
    queryObject_->setWorldTransform(btTransform(turn, ToBullet((point0 + point1) * 0.5f)));
    Collider* any = nullptr;
    OverlapCallback cb({layerMask, false}, queryObject_.get(), &any, 1);
    world_->contactTest(queryObject_.get(), cb);
    return cb.count > 0;
}

}  // namespace engine
