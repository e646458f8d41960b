#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class GridGraph;

enum class PathStatus {
    Complete,  // reached the goal node
    Partial,   // goal unreachable: path to the reachable node closest to it
    NoStart,   // no walkable node to start from (empty or unscanned graph)
};

// Which points of the node path go to the output.
enum class PathPoints {
    Nodes,    // every node visited
    Corners,  // first, last and the nodes where the direction changes (also in height)
};

struct PathResult {
    PathStatus status = PathStatus::NoStart;
    double length = 0.0;   // [wu] along the node path; straight moves nodeSize, diagonal √2 × nodeSize
    int startNode = -1;
    int endNode = -1;      // goal node when Complete, closest reachable node when Partial
    int expanded = 0;      // nodes closed by the search
    bool found() const { return status != PathStatus::NoStart; }
};

// A* over a GridGraph with the octile heuristic. Owns its scratch memory: node
// records, the binary heap and the node path are sized once per graph size and
// reset per query by a generation counter, so a query allocates nothing beyond
// growing the caller's output vector the first time.
//
// One searcher per thread of queries; it reads the graph, never changes it, and
// must not outlive it. A re-scan needs no call here: the next query re-sizes.
class AStarSearch {
public:
    explicit AStarSearch(const GridGraph& graph);

    // Path between the nearest walkable nodes of two world points; the points
    // (node positions in world space) replace the contents of out.
    PathResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out, PathPoints points);
    // The same, keeping only the turning points; false when there is no path at
    // all (no start node). A partial path counts as found.
    bool FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& outCorners) {
        return FindPath(from, to, outCorners, PathPoints::Corners).found();
    }

    // Search between node indices; a blocked or out-of-range start gives NoStart,
    // a blocked goal gives Partial. The node path is kept until the next search.
    PathResult Search(int startNode, int goalNode);
    // Node indices of the last search, start first.
    const std::vector<int>& NodePath() const { return nodePath_; }
    // World points of the last search.
    void WritePoints(std::vector<Vector3>& out, PathPoints points) const;

private:
    struct Record {
        double g = 0.0;        // [wu] cost from the start
        double f = 0.0;        // g + heuristic
        int parent = -1;
        int heapIndex = -1;    // position in heap_, -1 when closed
        uint32_t generation = 0;  // record valid when equal to generation_
    };

    void Prepare();
    double Heuristic(int node, int goalX, int goalZ) const;
    bool Before(int a, int b) const;
    void HeapPush(int node);
    int HeapPop();
    void HeapUp(int pos);
    void HeapDown(int pos);

    const GridGraph& graph_;
    uint32_t generation_ = 0;
    std::vector<Record> records_;
    std::vector<int> heap_;
    int heapSize_ = 0;
    std::vector<int> nodePath_;
};

}  // namespace engine
