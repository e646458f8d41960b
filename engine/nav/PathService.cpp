#include "engine/nav/PathService.h"

#include <algorithm>
#include <utility>

#include "engine/nav/PathRequester.h"
#include "engine/nav/Pathfinder.h"

namespace engine {

namespace {
// Room for every character of a level and the pet before the ring ever grows.
constexpr int kInitialCapacity = 32;

float PolylineLength(const std::vector<Vector3>& points) {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
    return length;
}
}  // namespace

void PathService::Grow(int capacity) {
    if (capacity <= static_cast<int>(ring_.size())) return;
    // Only when more requesters live than ever before: at creation, not per request.
    std::vector<Ref<PathRequester>> next(static_cast<size_t>(capacity));
    for (int i = 0; i < count_; ++i) next[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(next);
    head_ = 0;
}

void PathService::AddRequester(PathRequester*) {
    ++requesters_;
    Grow(std::max({kInitialCapacity, requesters_, static_cast<int>(ring_.size())}));
}

void PathService::RemoveRequester(PathRequester*) { requesters_ = std::max(requesters_ - 1, 0); }

void PathService::Enqueue(PathRequester* r) {
    if (r->queued_) return;  // the waiting entry now carries the new request
    if (count_ == static_cast<int>(ring_.size())) Grow(std::max(kInitialCapacity, 2 * count_));
    ring_[(head_ + count_) % ring_.size()] = r;
    ++count_;
    r->queued_ = true;
}

void PathService::AddPathfinder(Pathfinder* p) {
    RemovePathfinder(p);
    pathfinders_.push_back(p);
}

void PathService::RemovePathfinder(Pathfinder* p) {
    pathfinders_.erase(std::remove(pathfinders_.begin(), pathfinders_.end(), p), pathfinders_.end());
    // A search under way on it starts over on whichever graph is live next.
    if (currentPathfinder_ == p) currentPathfinder_ = nullptr;
}

PathRequester* PathService::NextWaiting(int& taken, int waiting) {
    while (taken < waiting && count_ > 0) {
        PathRequester* r = ring_[head_].get();
        ring_[head_].reset();
        head_ = (head_ + 1) % static_cast<int>(ring_.size());
        --count_;
        ++taken;
        if (!r) continue;  // destroyed while waiting
        r->queued_ = false;
        if (r->pending_) return r;  // otherwise cancelled or disabled
    }
    return nullptr;
}

void PathService::Start(PathRequester& r) {
    current_ = &r;
    hasCurrent_ = true;
    currentSerial_ = r.serial_;
    currentPathfinder_ = activePathfinder();
    if (currentPathfinder_) currentPathfinder_->BeginPath(r.from_, r.to_);
}

void PathService::AfterFixedStep() {
    // Only the entries waiting now: a callback that asks again is served on a later step.
    const int waiting = count_;
    const int maxResults = std::max(maxRequestsPerStep, 1);
    int budget = std::max(maxExpansionsPerStep, 1);
    int taken = 0, served = 0;
    while (served < maxResults && budget > 0) {
        PathRequester* r = current_.get();
        if (hasCurrent_ && (!r || !r->pending_)) {
            // Destroyed, cancelled or disabled while its search was cut off.
            hasCurrent_ = false;
            current_.reset();
            continue;
        }
        if (!hasCurrent_) {
            r = NextWaiting(taken, waiting);
            if (!r) break;
            Start(*r);
        } else if (r->serial_ != currentSerial_ || activePathfinder() != currentPathfinder_) {
            Start(*r);  // asked again, or another level went live, while it was searching
        }
        PathResult result;
        if (currentPathfinder_) {
            if (!currentPathfinder_->ContinuePath(budget, r->path_.vectorPath, result)) break;  // resumes next step
        } else {
            r->path_.vectorPath.clear();
        }
        hasCurrent_ = false;
        current_.reset();
        Deliver(*r, result);
        ++served;
    }
}

void PathService::Deliver(PathRequester& r, const PathResult& result) {
    Path& path = r.path_;
    path.status = result.status;
    path.expanded = result.expanded;

    smoother_.iterations = r.smoothIterations;
    smoother_.maxSegmentLength = r.maxSegmentLength;
    smoother_.strength = r.smoothStrength;
    smoother_.Apply(path.vectorPath);
    path.length = PolylineLength(path.vectorPath);

    r.pending_ = false;
    // Moved out first: the callback may start the next request, which replaces r.callback_.
    PathRequester::Callback callback = std::move(r.callback_);
    r.callback_ = nullptr;
    if (callback) callback(path);
}

}  // namespace engine
