#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/AStarSearch.h"
#include "engine/nav/GridGraph.h"

namespace engine {

// The level's path-finding object: one or more grid graphs, scanned from
// physics, answering nearest-node and path queries.
//
// Template entry (one record per graph; every key optional):
//   {"type": "Pathfinder", "graphs": [{"width": 60, "depth": 60, "nodeSize": 1,
//     "maxClimb": 0.6, "diameter": 1.6, "height": 2, "obstacleMask": 6144,
//     "groundMask": 131072, "center": [0, 0, 0], "rotation": [0, 45, 0],
//     "groundRayHeight": 10, "sphere": false}]}
//
// Only the most recently enabled live Pathfinder serves path requests
// (active()); the previous level's one is destroyed or lingers disabled.
// Nothing is scanned on creation: the level fits the graphs to its final pose
// (SetCenter, SetRotation) and calls Scan().
class Pathfinder : public Component {
public:
    Pathfinder();
    ~Pathfinder() override;

    // The newest enabled Pathfinder of the running engine; none when there is none.
    static Pathfinder* active();

    // Graphs in template order. Their settings may be changed freely; changes
    // take effect with the next Scan().
    const std::vector<std::unique_ptr<GridGraph>>& graphs() const { return graphs_; }
    GridGraph& AddGraph();
    void ClearGraphs();

    // Re-scans every graph at once against the physics world (ground rays and
    // obstacle overlaps). One call; all nodes are ready when it returns.
    void Scan();
    // The same against any probe (tests, tools).
    void Scan(GridScanProbe& probe);
    // Number of Scan calls so far; 0 = never scanned.
    int scanCount() const { return scanCount_; }

    // Position of the node nearest to p over all graphs (3D distance between
    // p and each graph's nearest node); only walkable nodes with walkableOnly.
    // Zero vector when there is none (no graphs, nothing scanned, nothing walkable).
    Vector3 GetNearest(const Vector3& p, bool walkableOnly = true) const;

    // Path between the nearest walkable nodes of from and to, on the graph
    // whose walkable node is nearest to from (paths never cross graphs).
    // Corner points replace out. Allocates nothing once out and the graph's
    // search memory have grown to size.
    PathResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out);

    // The same in slices, for the path service's per-step budget: BeginPath
    // picks the graph and sets one search up; each ContinuePath spends at most
    // `budget` node expansions (taking them off it) and returns true once the
    // corners are in out and result says how it ended. A scan, a graph change or
    // a FindPath in between starts the search over from the same points.
    void BeginPath(const Vector3& from, const Vector3& to);
    bool ContinuePath(int& budget, std::vector<Vector3>& out, PathResult& result);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Graph whose walkable node is nearest to from; -1 when none.
    int StartGraph(const Vector3& from) const;

    std::vector<std::unique_ptr<GridGraph>> graphs_;
    std::vector<std::unique_ptr<AStarSearch>> searches_;  // one per graph, same order
    int scanCount_ = 0;
    uint32_t graphsChanged_ = 0;  // bumped by AddGraph and ClearGraphs

    struct SlicedSearch {
        Vector3 from, to;
        int graph = -1;         // -1: no walkable start on any graph
        uint32_t searchId = 0;  // the searcher's id when begun
        uint32_t graphsChanged = 0;
        int scanCount = 0;
        uint32_t graphVersion = 0;
    };
    SlicedSearch sliced_;
};

}  // namespace engine
