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
    double length = 0.0;  // [wu] along the node path; straight moves nodeSize, diagonal √2 × nodeSize
    int startNode = -1;
    int endNode = -1;       // goal node when Complete, closest reachable node when Partial
    int expanded = 0;       // nodes whose successors were generated (jump points with jump-point search)
    int straightSteps = 0;  // moves of the node path along an axis
    int diagonalSteps = 0;  // and diagonal ones: length = (straight + diagonal × √2) × nodeSize
    bool found() const { return status != PathStatus::NoStart; }
};

// A* over a GridGraph with the octile heuristic. Owns its scratch memory: node
// records, the binary heap and the node path are sized once per graph size and
// reset per query by a generation counter, so a query allocates nothing beyond
// growing the caller's output vector the first time.
//
// Costs are kept as whole counts of straight and diagonal moves, so two ways of
// equal cost compare equal to the last bit and ties go to the deeper node; with
// summed floating-point costs they differ by rounding and open ground expands
// up to twice the nodes.
//
// A goal outside the start's area (GridGraph::Area) is known unreachable before
// searching: the search then heads for the area's node closest to it (of equals,
// the one nearest the start), found by one pass over the nodes, instead of
// exhausting the area.
//
// A search can run in slices (Begin, then Run with a budget of expansions until
// it returns true), so a long one spreads over several frames.
//
// One searcher per thread of queries; it reads the graph, never changes it, and
// must not outlive it. A re-scan needs no call here: the next query re-sizes.
class AStarSearch {
public:
    explicit AStarSearch(const GridGraph& graph);

    // Jump-point search where the graph is uniform (GridGraph::IsUniform): the
    // same optimal lengths, with straight runs skipped to their turning points
    // instead of putting every node on the heap. Plain A* elsewhere, and for
    // goals known to be unreachable.
    bool allowJumpPoints = true;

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

    // The same in slices: Begin sets the search up (no expansion yet), each Run
    // spends at most `budget` node expansions (taking them off it) and returns
    // true once the search is over. A jump-point expansion counts one more for
    // every 16 nodes its scans step over, and the pass that finds the closest
    // node to an unreachable goal one per 64 nodes, so the budget bounds time.
    // A search whose graph changed since Begin ends with NoStart.
    void Begin(int startNode, int goalNode);
    bool Run(int& budget);
    // Counted so far while running; final once Run returned true.
    const PathResult& Result() const { return result_; }
    // Bumped by every Begin, so a caller can tell its sliced search was replaced.
    uint32_t SearchId() const { return searchId_; }

    // Node indices of the last search, start first.
    const std::vector<int>& NodePath() const { return nodePath_; }
    // World points of the last search.
    void WritePoints(std::vector<Vector3>& out, PathPoints points) const;

private:
    struct Record {
        int32_t straight = 0;     // moves from the start along an axis
        int32_t diagonal = 0;     // and diagonal ones
        int parent = -1;          // previous node (previous jump point with jump points)
        int heapIndex = -1;       // position in heap_, -1 when closed, -2 while held for the next expansion
        uint32_t generation = 0;  // record valid when equal to generation_
        int8_t dir = -1;          // direction of the move in, -1 at the start
    };
    // Keys live in the heap so that comparisons never read the records.
    struct OpenEntry {
        double f;
        float h;  // on equal f, the smaller h (deeper node) first
        int node;
    };

    void Heuristic(int x, int z, int32_t& straight, int32_t& diagonal) const;
    double Heuristic(int x, int z) const;
    OpenEntry Entry(int node, int x, int z, int32_t straight, int32_t diagonal) const;

    void Prepare();
    static bool Before(const OpenEntry& a, const OpenEntry& b);
    void HeapPush(const OpenEntry& e);
    void Offer(const OpenEntry& e);
    void SettleNext();
    int HeapPop();
    void HeapUp(int pos, OpenEntry e);
    void HeapDown(int pos, OpenEntry e);
    // Opens or improves node nb reached with the given counts from parent.
    void Relax(int nb, int x, int z, int32_t straight, int32_t diagonal, int parent, int dir);
    void ExpandNeighbours(int cur);
    void ExpandJumpPoints(int cur);
    // Next jump point from `from` in direction dir and the moves to it; -1 when none.
    int JumpStraight(int from, int dir, int& steps);
    int JumpDiagonal(int from, int dir, int& steps);
    void Finish(int end, bool complete);

    const GridGraph& graph_;
    uint32_t generation_ = 0;
    std::vector<Record> records_;
    std::vector<OpenEntry> heap_;
    int heapSize_ = 0;
    OpenEntry next_{};  // the node to expand next when hasNext_, kept off the heap
    bool hasNext_ = false;
    std::vector<int> nodePath_;
    std::vector<uint8_t> links_;  // copy of the graph's connection masks, one byte per node
    uint32_t linksVersion_ = 0;
    bool linksValid_ = false;

    // The search in progress.
    PathResult result_;
    bool running_ = false;
    bool jump_ = false;
    uint32_t searchId_ = 0;
    uint32_t graphVersion_ = 0;
    int width_ = 0;
    int start_ = -1;
    int goal_ = -1;  // node the search stops at: the goal, or the closest reachable node
    bool reachesGoal_ = false;
    int goalX_ = 0, goalZ_ = 0;
    int offset_[8] = {};
    int charge_ = 0;   // expansions' worth of work Begin did, taken off the first Run's budget
    int scanned_ = 0;  // nodes stepped over by the jumps of one expansion
};

}  // namespace engine
