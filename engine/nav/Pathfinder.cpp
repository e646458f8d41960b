/*
 * Owns grid graphs with one A* searcher each at the same index, fills the graphs through a scan
 * probe and answers nearest-node and path queries over them. Enabling registers the object with
 * PathService, whose current choice active() reads back. A path query picks its graph by the start
 * point and then runs that graph's searcher, either in one go (FindPath) or in slices (BeginPath,
 * then ContinuePath until it returns true). Both ways share the searcher, so the sliced one
 * compares saved counters and ids to notice that its search no longer holds.
 */
#include "engine/nav/Pathfinder.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/PathService.h"
#include "engine/nav/PhysicsScanProbe.h"
#include "engine/physics/Physics.h"

namespace engine {

Pathfinder::Pathfinder() = default;
Pathfinder::~Pathfinder() = default;

Pathfinder* Pathfinder::active() {
    Engine* e = Engine::Current();
    PathService* service = e ? e->FindSystem<PathService>() : nullptr;
    return service ? service->activePathfinder() : nullptr;
}

GridGraph& Pathfinder::AddGraph() {
    ++graphsChanged_;
    graphs_.push_back(std::make_unique<GridGraph>());
    // The searcher refers to the graph object itself. Graphs are held by pointer, so growing the
    // vector leaves that object where it is.
    searches_.push_back(std::make_unique<AStarSearch>(*graphs_.back()));
    return *graphs_.back();
}

void Pathfinder::ClearGraphs() {
    ++graphsChanged_;
    searches_.clear();  // they refer to the graphs
    graphs_.clear();
}

void Pathfinder::Scan() {
    // One sync for the whole batch: the level stands still during the scan, and
    // a per-query sync walks every moved transform thousands of times.
    Physics::SyncTransforms();
    const bool autoSync = Physics::autoSyncTransforms();
    Physics::SetAutoSyncTransforms(false);
    PhysicsScanProbe probe;
    Scan(probe);
    // Restores the earlier setting instead of forcing true, since it may have been off before the
    // scan.
    Physics::SetAutoSyncTransforms(autoSync);
}

void Pathfinder::Scan(GridScanProbe& probe) {
    // A sliced search begun before this scan sees the count differ and starts over on the new
    // nodes.
    ++scanCount_;
    for (size_t i = 0; i < graphs_.size(); ++i) {
        GridGraph& g = *graphs_[i];
        g.Scan(probe);
        bool any = false;
        for (const GridNode& n : g.Nodes())
            if (n.walkable) {
                any = true;
                break;
            }
        // A content fault (wrong masks, graph beside the level), not a state to play on silently.
        if (!any && g.NodeCount() > 0)
            Log::Error("Pathfinder \"" + (gameObject() ? gameObject()->name : std::string()) + "\": graph " +
                       std::to_string(i) + " (" + std::to_string(g.Width()) + " x " + std::to_string(g.Depth()) +
                       ") has no walkable node after the scan; check its centre, groundMask and obstacleMask");
    }
}

Vector3 Pathfinder::GetNearest(const Vector3& p, bool walkableOnly) const {
    Vector3 best = Vector3::zero();
    float bestSq = 0.0f;
    bool found = false;
    for (const auto& g : graphs_) {
        const int i = g->NearestNodeIndex(p, walkableOnly);
        if (i < 0) continue;
        const Vector3 q = g->Node(i).position;
        const float dSq = (q - p).sqrMagnitude();
        // The flag marks the first candidate because a squared distance of 0 is a real result. On
        // a tie the earlier graph wins.
        if (!found || dSq < bestSq) {
            best = q;
            bestSq = dSq;
            found = true;
        }
    }
    return best;
}

// The goal has no say here: with walkable nodes 2 and 5 units from the start on graphs 0 and 1,
// graph 0 is taken even if the goal lies on graph 1.
int Pathfinder::StartGraph(const Vector3& from) const {
    int bestGraph = -1;
    float bestSq = 0.0f;
    for (size_t k = 0; k < graphs_.size(); ++k) {
        const int i = graphs_[k]->NearestNodeIndex(from, true);
        if (i < 0) continue;
        const float dSq = (graphs_[k]->Node(i).position - from).sqrMagnitude();
        if (bestGraph < 0 || dSq < bestSq) {
            bestGraph = static_cast<int>(k);
            bestSq = dSq;
        }
    }
    return bestGraph;
}

PathResult Pathfinder::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out) {
    const int graph = StartGraph(from);
    if (graph < 0) {
        out.clear();
        return {};
    }
    return searches_[graph]->FindPath(from, to, out, PathPoints::Corners);
}

void Pathfinder::BeginPath(const Vector3& from, const Vector3& to) {
    sliced_.from = from;
    sliced_.to = to;
    sliced_.graph = StartGraph(from);
    // Both counters are saved before the early return below, so a failed start is tried again once
    // a graph is added or scanned.
    sliced_.graphsChanged = graphsChanged_;
    sliced_.scanCount = scanCount_;
    if (sliced_.graph < 0) return;
    const GridGraph& g = *graphs_[sliced_.graph];
    AStarSearch& search = *searches_[sliced_.graph];
    // Start and goal are both looked up on the start's graph, so a goal outside it becomes the
    // walkable node nearest to it there.
    search.Begin(g.NearestNodeIndex(from, true), g.NearestNodeIndex(to, true));
    sliced_.searchId = search.SearchId();
    sliced_.graphVersion = g.Version();
}

bool Pathfinder::ContinuePath(int& budget, std::vector<Vector3>& out, PathResult& result) {
    // The order of the tests matters: after ClearGraphs the saved index may be out of range, and
    // the first test then short-circuits before searches_ or graphs_ is indexed.
    const bool stale = sliced_.graphsChanged != graphsChanged_ || sliced_.scanCount != scanCount_ ||
                       (sliced_.graph >= 0 && (searches_[sliced_.graph]->SearchId() != sliced_.searchId ||
                                               graphs_[sliced_.graph]->Version() != sliced_.graphVersion));
    // The arguments alias the fields BeginPath assigns first; each point is assigned to itself and
    // so survives the restart.
    if (stale) BeginPath(sliced_.from, sliced_.to);
    if (sliced_.graph < 0) {
        out.clear();
        result = {};
        return true;
    }
    AStarSearch& search = *searches_[sliced_.graph];
    // On false, out and result stay untouched and the searcher keeps its progress for the next
    // call.
    if (!search.Run(budget)) return false;
    search.WritePoints(out, PathPoints::Corners);
    result = search.Result();
    return true;
}

void Pathfinder::OnEnable() { Engine::Get().System<PathService>().AddPathfinder(this); }

void Pathfinder::OnDisable() {
    // FindSystem: during engine shutdown the systems may be gone already.
    if (Engine* e = Engine::Current())
        if (PathService* s = e->FindSystem<PathService>()) s->RemovePathfinder(this);
}

namespace {

// One graph record of the "graphs" list; unknown keys are left to the defaults.
void ReadGraph(GridGraph& g, const nlohmann::json& j, FieldReadContext& ctx, size_t index) {
    const std::string at = "\"graphs\"[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        ctx.Fail(at + " must be an object");
        return;
    }
    // Writes out only after every check passes, so a missing or rejected key keeps the graph's
    // default. With minExclusive the bound itself is refused: nodeSize 0 fails, while maxClimb 0
    // is accepted.
    auto number = [&](const char* key, float& out, float min, bool minExclusive) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) {
            ctx.Fail(at + "." + key + " must be a number");
            return;
        }
        const float v = it->get<float>();
        // The finite test is needed beside the bound, because infinity and NaN both make v < min
        // false.
        if (!std::isfinite(v) || v < min || (minExclusive && v == min)) {
            ctx.Fail(at + "." + key + (minExclusive ? " must be above " : " must be at least ") + std::to_string(min));
            return;
        }
        out = v;
    };
    auto count = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The range is tested as long long before narrowing, so 4294967297 is refused instead of
        // wrapping to 1. A value written as 60.0 is a float in JSON and is refused too.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 4096) {
            ctx.Fail(at + "." + key + " must be a whole number of nodes in 0..4096");
            return;
        }
        out = it->get<int>();
    };
    auto mask = [&](const char* key, uint32_t& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // Going through long long accepts both spellings of a full mask: -1 and 4294967295 each
        // give all 32 bits set.
        if (it->is_number_integer()) out = static_cast<uint32_t>(it->get<long long>());
        else ctx.Fail(at + "." + key + " must be a layer bit mask");
    };
    auto vec = [&](const char* key, Vector3& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        FieldTraits<Vector3>::Read(*it, out, ctx, std::string("graphs.") + key);
    };
    count("width", g.width);
    count("depth", g.depth);
    number("nodeSize", g.nodeSize, 0.0f, true);
    number("maxClimb", g.maxClimb, 0.0f, false);
    number("diameter", g.obstacleDiameter, 0.0f, false);
    number("height", g.obstacleHeight, 0.0f, false);
    number("groundRayHeight", g.groundRayHeight, 0.0f, true);
    number("groundRayDepth", g.groundRayDepth, 0.0f, false);
    mask("obstacleMask", g.obstacleMask);
    mask("groundMask", g.groundMask);
    vec("center", g.center);
    vec("rotation", g.rotation);
    if (auto it = j.find("sphere"); it != j.end()) FieldTraits<bool>::Read(*it, g.obstacleSphere, ctx, "graphs.sphere");
}

}  // namespace

ENGINE_COMPONENT(Pathfinder) {
    type.Custom(
        "graphs",
        [](Pathfinder& p, const nlohmann::json& j, FieldReadContext& ctx) {
            if (!j.is_array()) {
                ctx.Fail("field \"graphs\" must be a list of graph records");
                return;
            }
            // The list replaces the graphs already held instead of adding to them; a value that is
            // no array leaves them as they were.
            p.ClearGraphs();
            for (size_t i = 0; i < j.size(); ++i) ReadGraph(p.AddGraph(), j[i], ctx, i);
        },
        // A copy gets the settings and whatever was scanned; its searchers are its own.
        [](const Pathfinder& s, Pathfinder& d, const CloneMap&) {
            d.ClearGraphs();
            // Assigns into the graph AddGraph has just made, so the searcher already bound to that
            // object works on the copied contents.
            for (const auto& g : s.graphs()) d.AddGraph() = *g;
        });
}

}  // namespace engine
