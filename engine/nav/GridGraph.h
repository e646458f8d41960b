#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a grid scan asks of the world. The physics side implements it, so this
// folder never sees physics.
struct GridScanProbe {
    virtual ~GridScanProbe() = default;
    // Downward ray from `from` (world) up to maxDistance [wu] against groundMask;
    // true and the hit point when ground is found.
    virtual bool Ground(const Vector3& from, float maxDistance, uint32_t groundMask, Vector3& hit) = 0;
    // True when the obstacle shape touches anything on obstacleMask: an upright
    // capsule of `diameter` and total `height` [wu] standing on `foot`, or, with
    // `sphere`, a sphere of `diameter` centred on foot + height / 2 along up.
    virtual bool Blocked(const Vector3& foot, float diameter, float height, bool sphere, uint32_t obstacleMask) = 0;
};

// One cell of the grid; the array is sized once per graph size.
struct GridNode {
    Vector3 position;  // centre of the cell; y from the ground hit (graph plane when none)
    int index = 0;     // z * width + x
    bool walkable = false;
    uint8_t connections = 0;  // bit d set: the move in direction d (GridGraph::kDirX/kDirZ) is allowed
};

// A width × depth grid of nodes on a plane through `center`, turned by
// `rotation`. Node (0, 0) sits at the corner so the grid is centred on `center`;
// x runs along the graph's right axis, z along its forward axis.
//
// 2.5D: one node per column, its height taken from the ground below. Moves go
// to the 8 neighbours; a diagonal needs both orthogonal neighbours connected to
// both ends (no cutting corners, not even past a step that is too high), and a
// move whose height difference exceeds maxClimb is dropped.
class GridGraph {
public:
    // Neighbour directions: 0..3 orthogonal (+x, +z, -x, -z), 4..7 diagonal.
    static constexpr int kDirX[8] = {1, 0, -1, 0, 1, -1, -1, 1};
    static constexpr int kDirZ[8] = {0, 1, 0, -1, 1, 1, -1, -1};

    // ---- settings (apply with Scan / SetWalkableGrid)
    Vector3 center;                 // [wu] world position of the grid's middle
    Vector3 rotation;               // [deg] Euler; vertical rays assume a turn about y only
    int width = 0;                  // nodes along x [Limit: >= 0]
    int depth = 0;                  // nodes along z [Limit: >= 0]
    float nodeSize = 1.0f;          // [wu] cell edge [Limit: > 0]
    float maxClimb = 0.4f;          // [wu] largest height step between neighbours [Limit: >= 0]
    float obstacleDiameter = 1.0f;  // [wu] of the obstacle test shape
    float obstacleHeight = 2.0f;    // [wu] total height of the capsule (caps included)
    bool obstacleSphere = false;    // sphere instead of capsule
    uint32_t obstacleMask = 0;      // layers that block a node; 0 means nothing blocks
    uint32_t groundMask = ~0u;      // layers that count as ground
    float groundRayHeight = 10.0f;  // [wu] rays start this far above the graph plane [Limit: > 0]
    float groundRayDepth = 1.0f;    // [wu] and look this far below it [Limit: >= 0]

    void SetCenter(const Vector3& c) { center = c; }
    void SetRotation(const Vector3& eulerDegrees) { rotation = eulerDegrees; }

    // Re-fits the nodes to the current settings and fills them from the world.
    // A node is walkable when its ray finds ground and the obstacle test finds nothing.
    void Scan(GridScanProbe& probe);
    // Sets the size and the walkable flags directly (maps loaded from files);
    // index z * width + x; nodes lie on the graph plane. A flag list of the wrong
    // size gives an empty graph.
    void SetWalkableGrid(int width, int depth, const std::vector<bool>& walkable);

    // World position of the nearest node (nearest walkable node with
    // walkableOnly), measured in the graph plane: one node per column, so any
    // height maps to the same column. Zero vector when there is none.
    Vector3 GetNearest(const Vector3& p, bool walkableOnly) const;
    // Index of that node, -1 when there is none.
    int NearestNodeIndex(const Vector3& p, bool walkableOnly) const;

    int Width() const { return width_; }  // size of the last Scan / SetWalkableGrid
    int Depth() const { return depth_; }
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const GridNode& Node(int index) const { return nodes_[index]; }
    const GridNode& Node(int x, int z) const { return nodes_[z * width_ + x]; }
    const std::vector<GridNode>& Nodes() const { return nodes_; }
    bool HasConnection(int index, int dir) const { return (nodes_[index].connections >> dir) & 1u; }
    // Index of the neighbour in direction dir, -1 outside the grid.
    int Neighbour(int index, int dir) const;
    // [wu] cell edge the nodes were built with.
    float BuiltNodeSize() const { return builtNodeSize_; }
    // Graph space (cell units; node (x, z) centred on (x + 0.5, 0, z + 0.5)) to world.
    const Matrix4x4& GraphToWorld() const { return graphToWorld_; }
    const Matrix4x4& WorldToGraph() const { return worldToGraph_; }
    // Bumped whenever the nodes change, so searchers know to re-size.
    uint32_t Version() const { return version_; }
    // Connected area of a node: two walkable nodes share one exactly when a path
    // joins them (moves are symmetric). -1 for unwalkable nodes.
    int Area(int index) const { return areas_[index]; }
    // Every connection follows from the walkable flags alone: straight moves to
    // any walkable neighbour, diagonals wherever both sides are walkable too (no
    // move dropped for its height). Jump-point search relies on it.
    bool IsUniform() const { return uniform_; }

private:
    void Fit(int w, int d);
    void Connect();
    void FindAreas();

    std::vector<GridNode> nodes_;
    std::vector<int> areas_;
    std::vector<int> areaQueue_;  // scratch of FindAreas
    int width_ = 0;
    int depth_ = 0;
    float builtNodeSize_ = 1.0f;
    Matrix4x4 graphToWorld_;
    Matrix4x4 worldToGraph_;
    uint32_t version_ = 0;
    bool uniform_ = true;
};

}  // namespace engine
