#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/Path.h"

namespace engine {

// A character's path requester: asks the live Pathfinder for a path and hears
// the result by callback, on the main thread, after a later physics step
// (never inside StartPath). One request at a time: a new one replaces a
// pending one, whose callback then never runs. Disabling or destroying the
// requester drops its pending request.
//
// The result is smoothed with the fields below before the callback.
class PathRequester : public Component {
public:
    // ---- editor fields
    int smoothIterations = 3;       // relaxation passes [Limit: >= 0; 0 = corners as found]
    float maxSegmentLength = 1.0f;  // [wu] subdivide before relaxing; <= 0 skips it
    float smoothStrength = 0.25f;   // share of the way to the neighbours' average per pass [Limit: 0..1]

    using Callback = std::function<void(const Path&)>;

    PathRequester();
    ~PathRequester() override;

    // Queues a search from `from` to `to` (world points; the nearest walkable
    // nodes are used). Dropped, with an error line, when the requester is not
    // active and enabled.
    void StartPath(const Vector3& from, const Vector3& to, Callback callback);
    // Drops the pending request, if any; its callback never runs.
    void CancelCurrentPath();
    // No request waiting.
    bool IsDone() const { return !pending_; }
    // The newest result; empty until the first one. Refilled by each result,
    // so the reference handed to a callback stays valid until the next one.
    const Path& lastPath() const { return path_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PathService;
    Vector3 from_;
    Vector3 to_;
    Callback callback_;
    Path path_;
    uint32_t serial_ = 0;   // bumped by every request and cancel, so a search under way sees it is outdated
    bool pending_ = false;  // a request waits for its search
    bool queued_ = false;   // an entry sits in the service's queue (may be stale)
    bool registered_ = false;
};

}  // namespace engine
