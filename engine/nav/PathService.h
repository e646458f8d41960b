#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/nav/PathSmoother.h"

namespace engine {

class Pathfinder;
class PathRequester;
struct PathResult;

// Serves path requests on the main thread, between physics steps: requests
// made at any time queue up and are searched in AfterFixedStep, oldest first;
// each requester then hears its callback. So a result never arrives inside the
// call that asked for it.
//
// Two budgets bound a step: at most maxRequestsPerStep results, and at most
// maxExpansionsPerStep node expansions over all searches. A search that runs
// out of expansions is kept and carries on first thing at the next step, so a
// far or unreachable goal costs several short steps instead of one long one.
//
// Also keeps the enabled Pathfinders in enable order: the newest one is the
// live level's and answers every request.
//
// Alternative rejected: searching at once inside StartPath. Callers would get
// their callback re-entrantly, before StartPath returns, and a dozen agents
// re-planning in the same frame would spike it.
class PathService : public EngineSystem {
public:
    // After the physics system, so contact callbacks of the step have run.
    int order() const override { return 100; }

    // Results per physics step [Limit: >= 1]; the rest wait for later steps.
    // A level has about a dozen characters re-planning every few seconds.
    int maxRequestsPerStep = 8;
    // Node expansions per physics step over all searches [Limit: >= 1]. With
    // eight characters re-planning on a 7,000-node level the worst step stays
    // near 0.2 ms (against 0.5 to 1.4 ms unbounded), and most searches still
    // finish within the step that starts them.
    int maxExpansionsPerStep = 1000;

    void AfterFixedStep() override;

    // Requesters register while alive so the queue is sized for all of them
    // at once, never per request.
    void AddRequester(PathRequester* r);
    void RemoveRequester(PathRequester* r);
    // Puts r in the queue unless it is already there (its new request then
    // replaces the old one in the same place).
    void Enqueue(PathRequester* r);
    // Requests waiting (including replaced or cancelled ones not yet skipped).
    int queuedCount() const { return count_; }

    void AddPathfinder(Pathfinder* p);
    void RemovePathfinder(Pathfinder* p);
    Pathfinder* activePathfinder() const { return pathfinders_.empty() ? nullptr : pathfinders_.back(); }

private:
    // Oldest live request among the first `waiting` entries, taken off the ring; null when none.
    PathRequester* NextWaiting(int& taken, int waiting);
    void Start(PathRequester& r);
    void Deliver(PathRequester& r, const PathResult& result);
    void Grow(int capacity);

    // Ring buffer of waiting requesters; a destroyed one reads null and is skipped.
    std::vector<Ref<PathRequester>> ring_;
    int head_ = 0;
    int count_ = 0;
    int requesters_ = 0;
    std::vector<Pathfinder*> pathfinders_;  // enabled ones, oldest first; removed on disable
    PathSmoother smoother_;                 // scratch shared by all requests

    // The request whose search is under way (cut off by the budget, or about to run).
    Ref<PathRequester> current_;
    bool hasCurrent_ = false;
    uint32_t currentSerial_ = 0;  // its request when the search began
    Pathfinder* currentPathfinder_ = nullptr;
};

}  // namespace engine
