#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers() says
    Ignore,     // never
    Collide,    // always
};

// Queries and settings of the running engine's physics world (Unity's Physics), created on first use.
//
// Layer masks have bit n for layer n (`1u << layer`). Directions need not be unit length; a zero direction
// finds nothing. Before each query the world is brought up to date with transforms moved since the last
// sync, unless autoSyncTransforms() is off (then call SyncTransforms() when a batch of queries needs it).
//
// A ray that starts inside a collider does not report that collider (as Unity): it reports what it meets
// beyond it.
class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr std::uint32_t DefaultRaycastLayers = AllLayers;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Acceleration of every body that uses gravity [Units: world/s²]; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The 32 × 32 collision switch between layers, symmetric; every pair collides by default. Takes effect at
    // once: bodies of an ignored pair pass through each other from the next step, and contacts between them end
    // (exit callbacks after that step). Triggers follow the same switch.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Default of QueryTriggerInteraction::UseGlobal: true, as in Unity.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Sync before each query (default true). Switch off around a batch of queries against a world that has
    // not moved, for speed; physics steps always sync.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    // Moves colliders and bodies whose transforms changed since the last sync to their transforms now.
    static void SyncTransforms();

    // Closest hit along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every hit along the ray, nearest first, into the caller's buffer; returns how many were written. When
    // there are more hits than room, the nearest bufferSize are kept.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                          RaycastHit* buffer, int bufferSize,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a new vector (allocates; prefer the buffer form on hot paths).
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, each once, into the caller's buffer (at most maxResults, in the
    // order found); returns the count.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int maxResults,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether any non-trigger collider on the mask touches the sphere / the capsule around the segment
    // point0–point1 (path-finding obstacle tests).
    static bool CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask = AllLayers);
    static bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius,
                             std::uint32_t layerMask = AllLayers);
};

}  // namespace engine
