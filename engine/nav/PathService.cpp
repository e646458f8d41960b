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
}

void PathService::AfterFixedStep() {
    // Only the entries waiting now: a callback that asks again is served on a later step.
    const int waiting = count_;
    const int budget = std::max(maxRequestsPerStep, 1);
    int served = 0;
    for (int k = 0; k < waiting && served < budget; ++k) {
        PathRequester* r = ring_[head_].get();
        ring_[head_].reset();
        head_ = (head_ + 1) % static_cast<int>(ring_.size());
        --count_;
        if (!r) continue;  // destroyed while waiting
        r->queued_ = false;
        if (!r->pending_) continue;  // cancelled or disabled
        Serve(*r);
        ++served;
    }
}

void PathService::Serve(PathRequester& r) {
    Path& path = r.path_;
    Pathfinder* pf = activePathfinder();
    PathResult result;
    if (pf) result = pf->FindPath(r.from_, r.to_, path.vectorPath);
    else path.vectorPath.clear();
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
