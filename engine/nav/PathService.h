#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/nav/PathSmoother.h"

namespace engine {

class Pathfinder;
class PathRequester;

// Serves path requests on the main thread, between physics steps: requests
// made at any time queue up and are searched in AfterFixedStep, at most
// maxRequestsPerStep per step, oldest first; each requester then hears its
// callback. So a result never arrives inside the call that asked for it.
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

    // Searches per physics step [Limit: >= 1]; the rest wait for later steps.
    // A level has about a dozen characters re-planning every few seconds.
    int maxRequestsPerStep = 8;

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
    void Serve(PathRequester& r);
    void Grow(int capacity);

    // Ring buffer of waiting requesters; a destroyed one reads null and is skipped.
    std::vector<Ref<PathRequester>> ring_;
    int head_ = 0;
    int count_ = 0;
    int requesters_ = 0;
    std::vector<Pathfinder*> pathfinders_;  // enabled ones, oldest first; removed on disable
    PathSmoother smoother_;                 // scratch shared by all requests
};

}  // namespace engine
