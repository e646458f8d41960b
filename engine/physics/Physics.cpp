/*
 * Static front door to the physics world: it keeps no state, looks the world up on each call and
 * passes the arguments on. What it adds itself is small: clearing the hit result, unpacking a ray
 * and supplying the vector for the allocating query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
// The world also reapplies the settings of every body, which wakes sleeping ones so that they feel
// the new pull.
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }

// Layers outside 0..31 are logged and change nothing. For layers 3 and 5 the world flips bit 5 in
// mask 3 and bit 3 in mask 5, keeping the switch symmetric.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
// A layer outside 0..31 reads as false, the same answer as for a pair that collides.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().SetQueriesHitTriggers(on); }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().autoSyncTransforms(); }
void Physics::SetAutoSyncTransforms(bool on) { PhysicsWorld::Get().SetAutoSyncTransforms(on); }
// Returns at once when no transform changed since the last sync. Edited collider fields such as
// center or isTrigger are compared at the next fixed step instead.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the cast so that a miss cannot leave the hit of an earlier call in a reused
    // variable.
    hit = RaycastHit{};
    return PhysicsWorld::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit* buffer, int bufferSize, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, buffer, bufferSize, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers);
    return hits;
}

// The results are plain pointers that keep no collider alive, so do not use them after a collider
// is destroyed.
int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int maxResults,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, maxResults, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask) {
    return PhysicsWorld::Get().CheckSphere(center, radius, layerMask);
}

// The points are the cap centres, not the tips: 1 apart with radius 0.5, the capsule is 2 long.
bool Physics::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, std::uint32_t layerMask) {
    return PhysicsWorld::Get().CheckCapsule(point0, point1, radius, layerMask);
}

}  // namespace engine
