/*
 * Runs a vision cone in two passes that share the object's pose, the opening angle and the wall
 * batch walls_. A coroutine started on enable repeats FindVisibleTargets, which filters the
 * colliders in range by angle and role, casts two rays at each one left and catches those not
 * blocked at both heights. LateUpdate draws: it casts a fan of view rays, lets FindEdge refine it
 * where neighbours disagree, and rebuilds the mesh from the points. Each pass must call
 * GatherWalls before it casts into walls_.
 */
#include "game/vision/FieldOfView.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/RoleController.h"
#include "game/core/PrefabsManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kOverLowWall = 2.0f;  // the second sight ray starts this much higher [Units: wu]
constexpr float kCatchEffectTime = 3.0f;
constexpr float kWallBoxPad = 1.0f;  // beyond the cone, for rounding and the targets' own size [Units: wu]

// Queries against the world as the last physics step left it: no sync before each ray.
class NoSync {
public:
    // Remembers the setting it found, so the destructor restores it on every way out, including
    // the early return in DrawFieldOfView.
    NoSync() : was_(engine::Physics::autoSyncTransforms()) { engine::Physics::SetAutoSyncTransforms(false); }
    ~NoSync() { engine::Physics::SetAutoSyncTransforms(was_); }

private:
    bool was_;
};
}  // namespace

void FieldOfView::Start() {
    viewMeshFilter = GetComponent<engine::MeshRenderer>();
    viewMesh = std::make_shared<engine::Mesh>();
    viewMesh->name = "View Mesh";
    if (engine::MeshRenderer* r = viewMeshFilter.get()) r->SetMesh(viewMesh);
}

void FieldOfView::OnEnable() { StartCoroutine(FindTargetsWithDelay(delayBetweenFOVUpdates)); }

engine::Routine FieldOfView::FindTargetsWithDelay(float delay) {
    // The first pass waits until the start has reached every character: a catch made inside it would be
    // undone by the caught one's own start.
    co_await engine::WaitForSeconds(0);
    while (true) {
        FindVisibleTargets();
        co_await engine::WaitForSeconds(delay);
    }
}

engine::Vector3 FieldOfView::DirFromAngle(float a, bool global) const {
    // A local angle counts from the object's yaw: at yaw 90, local 0 gives (1, 0, 0), while global
    // 0 is (0, 0, 1). The result is horizontal and has length 1.
    if (!global) a += transform()->eulerAngles().y;
    const float r = a * kDeg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

void FieldOfView::GatherWalls(const engine::Vector3& origin) {
    // The box around the cone's sector: its apex, both borders and every axis direction inside the opening.
    const float yaw = transform()->eulerAngles().y;
    const float half = viewAngle / 2;
    engine::Vector3 lo = origin, hi = origin;
    const auto add = [&](float a) {
        const engine::Vector3 p = origin + DirFromAngle(a, true) * viewRadius;
        lo = engine::Vector3::Min(lo, p);
        hi = engine::Vector3::Max(hi, p);
    };
    add(yaw - half);
    add(yaw + half);
    // The arc bulges furthest along the axis directions, so each one inside the opening must widen
    // the box. With yaw 30 and an opening of 90 the borders are -15 and 75, the loop starts at
    // ceil(-15 / 90) * 90 = 0 and adds only that one. The second condition ends the loop after one
    // full turn.
    for (float axis = std::ceil((yaw - half) / 90) * 90; axis < yaw + half && axis < yaw - half + 360; axis += 90)
        add(axis);
    const engine::Vector3 pad(kWallBoxPad, kWallBoxPad, kWallBoxPad);
    // The box reaches kOverLowWall higher because the second sight ray of FindVisibleTargets
    // starts at that height.
    walls_.Gather(lo - pad, hi + pad + engine::Vector3(0, kOverLowWall, 0), origin, obstacleMask,
                  engine::QueryTriggerInteraction::Ignore);
}

// While drawing_ is set, the ray starts at the stored pose and tests the gathered walls; otherwise
// it asks the physics world from the current position. A miss returns the far end at `radius`, so
// callers may use point and distance without looking at hit.
ViewCastInfo FieldOfView::ViewCast(float globalAngle, float radius) {
    const engine::Vector3 d = DirFromAngle(globalAngle, true);
    const engine::Vector3 origin = drawing_ ? drawOrigin_ : transform()->position();
    engine::RaycastHit hit;
    ++rayCount_;
    const bool blocked = drawing_ ? walls_.Raycast(origin, d, hit, radius)
                                  : engine::Physics::Raycast(origin, d, hit, radius, obstacleMask,
                                                             engine::QueryTriggerInteraction::Ignore);
    if (blocked) return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + d * radius, radius, globalAngle};
}

// Bisects the angle between two neighbouring rays. Each middle ray is compared with the original
// min ray, not with the last middle one: if alike, the min side moves up, otherwise the max side
// comes down. With one iteration between 10 and 11 degrees only 10.5 is cast, so one point is set
// and the other stays zero.
EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast, float radius) {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    engine::Vector3 minPoint, maxPoint;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float a = (minAngle + maxAngle) / 2;
        const ViewCastInfo r = ViewCast(a, radius);
        const bool sameSide =
            r.hit == minViewCast.hit && std::fabs(minViewCast.distance - r.distance) <= edgeDstThreshold;
        if (sameSide) {
            minAngle = a;
            minPoint = r.point;
        } else {
            maxAngle = a;
            maxPoint = r.point;
        }
    }
    return {minPoint, maxPoint};
}

void FieldOfView::LateUpdate() { DrawFieldOfView(); }

void FieldOfView::DrawFieldOfView() {
    engine::MeshRenderer* filter = viewMeshFilter.get();
    if (!visualizeFieldOfView) {
        if (filter) filter->SetEnabled(false);
        return;
    }
    if (filter && !filter->enabled()) filter->SetEnabled(true);
    // The mesh exists from Start on; a draw before that has nothing to fill.
    if (!viewMesh) return;
    NoSync noSync;
    // One pose for the whole fan: the object does not move while it is drawn.
    drawOrigin_ = transform()->position();
    // Switches ViewCast to drawOrigin_ and walls_. Every way out from here must clear it, or a
    // later call from outside would test old walls from an old position.
    drawing_ = true;
    viewPoints.clear();
    // Rounded to whole steps: 90 degrees at 1 ray per degree gives n = 90, so 91 rays, both
    // borders included. The step is then derived from n, so the fan still spans viewAngle when the
    // product was fractional.
    const int n = static_cast<int>(std::nearbyint(viewAngle * meshResolution));
    // Guards the division below; the mesh keeps its last shape.
    if (n < 1) {
        drawing_ = false;
        return;
    }
    const float step = viewAngle / static_cast<float>(n);
    const float yaw = transform()->eulerAngles().y;
    GatherWalls(drawOrigin_);
    ViewCastInfo prev;
    for (int i = 0; i <= n; ++i) {
        const ViewCastInfo r = ViewCast(yaw - viewAngle / 2 + step * static_cast<float>(i), viewRadius);
        if (i > 0) {
            // Neighbours straddle a wall's edge when only one hit, or when both hit at distances
            // further apart than the threshold. At the default threshold of 0 any difference
            // counts, and each such pair costs edgeResolveIterations more rays.
            const bool edge =
                prev.hit != r.hit || (prev.hit && r.hit && std::fabs(prev.distance - r.distance) > edgeDstThreshold);
            if (edge) {
                const EdgeInfo e = FindEdge(prev, r, viewRadius);
                // Zero marks a side never narrowed; pushed as a point it would drag the fan to the
                // world's origin. A goes before B and both before r.point, because the triangles
                // need the points in order of angle.
                if (e.pointA != engine::Vector3::zero()) viewPoints.push_back(e.pointA);
                if (e.pointB != engine::Vector3::zero()) viewPoints.push_back(e.pointB);
            }
        }
        viewPoints.push_back(r.point);
        prev = r;
    }
    drawing_ = false;
    vertices.clear();
    triangles.clear();
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    // Vertex 0 is the apex, the object's own origin in local space, so view point k becomes vertex
    // k + 1.
    vertices.push_back(engine::Vector3::zero());
    for (const engine::Vector3& p : viewPoints) vertices.push_back(toLocal.MultiplyPoint3x4(p));
    // Three points give the triangles (0, 1, 2) and (0, 2, 3). Writing i + 2 <= size avoids size -
    // 2, which would wrap around for fewer than two points.
    for (std::uint32_t i = 0; i + 2 <= static_cast<std::uint32_t>(viewPoints.size()); ++i) {
        triangles.push_back(0);
        triangles.push_back(i + 1);
        triangles.push_back(i + 2);
    }
    // Cleared first, so no old index can point past a shorter vertex list.
    viewMesh->Clear();
    viewMesh->SetVertices(vertices);
    viewMesh->SetTriangles(triangles, 0);
    viewMesh->RecalculateNormals();
}

void FieldOfView::FindVisibleTargets() {
    NoSync noSync;
    engine::Transform* self = transform();
    const engine::Vector3 origin = self->position();
    const int count =
        engine::Physics::OverlapSphereNonAlloc(origin, viewRadius, targetsInViewRadius.data(), kTargetBuffer,
                                               targetMask, engine::QueryTriggerInteraction::Ignore);
    const engine::Vector3 forward = self->forward();
    bool gathered = false;
    for (int i = 0; i < count; ++i) {
        engine::Collider* c = targetsInViewRadius[static_cast<size_t>(i)];
        if (!c) continue;
        engine::Transform* target = c->transform();
        const engine::Vector3 to = target->position() - origin;
        const engine::Vector3 dir = to.normalized();
        // The negated form also skips a target whose angle is not a number. An opening of 90
        // accepts angles below 45.
        if (!(engine::Vector3::Angle(forward, dir) < viewAngle / 2)) continue;
        // Who could be caught at all is known before any ray: other seekers and caged hiders cost none.
        RoleController* role = c->gameObject()->GetComponent<RoleController>();
        if (!role || role->RolePlayState() != RolePlayState::Normal || role->RolePlayType() != RolePlayType::People)
            continue;
        // Gathered at the first real candidate, so a pass without one costs no gather.
        if (!gathered) {
            GatherWalls(origin);
            gathered = true;
        }
        const float dist = to.magnitude();
        rayCount_ += 2;
        const bool low = walls_.Raycast(origin, dir, dist);
        const bool high = walls_.Raycast(origin + engine::Vector3(0, kOverLowWall, 0), dir, dist);
        // Only a target blocked at both heights is hidden: a low wall may stop the first ray while
        // the second passes over it.
        if (low && high) continue;
        // What follows needs a true answer from GetCaught, and is for a cone owned by the player
        // only.
        if (!role->GetCaught()) continue;
        RoleController* owner = _roleController.get();
        if (owner && owner->RoleBaseType() == RoleBaseType::Player) {
            if (LevelController* level = owner->levelController.get()) level->PlayerCaught();
            if (PrefabsManager* pm = PrefabsManager::Instance())
                pm->CreateEffect(EffectType::GoldBrickRoll, role->transform()->position(), kCatchEffectTime);
        }
    }
}

ENGINE_COMPONENT(FieldOfView) {
    type.Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .Field("delayBetweenFOVUpdates", &FieldOfView::delayBetweenFOVUpdates)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("visualizeFieldOfView", &FieldOfView::visualizeFieldOfView)
        .Field("meshResolution", &FieldOfView::meshResolution);
}

}  // namespace Tamblewick
