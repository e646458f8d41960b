#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RayBatch.h"
#include "game/vision/EdgeInfo.h"
#include "game/vision/ViewCastInfo.h"

namespace engine {
class Collider;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Tamblewick {

class RoleController;

// A seeker's vision cone: every few tenths of a second it catches the free hiders it sees, and every frame
// it draws the area it sees as a fan cut by the walls.
class FieldOfView : public engine::Component {
public:
    static constexpr int kTargetBuffer = 10;

    // --- editor fields of the vision template
    float viewRadius = 50;  // [Units: wu]
    float viewAngle = 90;   // full opening [Units: deg]
    int edgeResolveIterations = 1;
    float edgeDstThreshold = 0;           // [Units: wu]
    float delayBetweenFOVUpdates = 0.2f;  // [Units: s]
    std::uint32_t targetMask = 0;
    std::uint32_t obstacleMask = 0;
    bool visualizeFieldOfView = true;
    float meshResolution = 1;  // rays per degree

    void Init(RoleController* roleController) { _roleController = roleController; }
    RoleController* Owner() const { return _roleController.get(); }

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    void FindVisibleTargets();
    ViewCastInfo ViewCast(float globalAngle, float radius);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast, float radius);
    engine::Vector3 DirFromAngle(float angleInDegrees, bool IsAngleGlobal) const;
    // Draws the cone now (the frame's own call after the updates).
    void DrawFieldOfView();

    const std::shared_ptr<engine::Mesh>& ViewMesh() const { return viewMesh; }
    const std::vector<engine::Vector3>& ViewPoints() const { return viewPoints; }
    // Ray casts made so far (view rays and line-of-sight rays), for the cost figures.
    long long RayCount() const { return rayCount_; }

private:
    engine::Routine FindTargetsWithDelay(float delay);
    // Gathers the walls the cone's rays from `origin` can meet, once for a whole fan or detection pass.
    void GatherWalls(const engine::Vector3& origin);

    engine::Ref<engine::MeshRenderer> viewMeshFilter;
    std::shared_ptr<engine::Mesh> viewMesh;
    std::vector<engine::Vector3> viewPoints;
    engine::Ref<RoleController> _roleController;
    std::vector<std::uint32_t> triangles;
    std::vector<engine::Vector3> vertices;
    std::array<engine::Collider*, kTargetBuffer> targetsInViewRadius{};
    long long rayCount_ = 0;
    engine::Vector3 drawOrigin_;
    engine::RayBatch walls_;
    bool drawing_ = false;
};

}  // namespace Tamblewick
