#include "engine/nav/PathRequester.h"

#include <string>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/PathService.h"

namespace engine {

PathRequester::PathRequester() = default;
PathRequester::~PathRequester() = default;

void PathRequester::Awake() {
    // Registered once per life so the service can size its queue for every requester.
    Engine::Get().System<PathService>().AddRequester(this);
    registered_ = true;
    // Paths on these maps stay well below a few hundred points after subdivision.
    path_.vectorPath.reserve(256);
}

void PathRequester::StartPath(const Vector3& from, const Vector3& to, Callback callback) {
    if (!isActiveAndEnabled()) {
        Log::Error("PathRequester on \"" + (gameObject() ? gameObject()->name : std::string()) +
                   "\": StartPath while inactive or disabled; request dropped");
        return;
    }
    from_ = from;
    to_ = to;
    callback_ = std::move(callback);
    pending_ = true;
    ++serial_;
    Engine::Get().System<PathService>().Enqueue(this);
}

void PathRequester::CancelCurrentPath() {
    // The queue entry stays and is skipped when reached; removing it would mean a search of the ring.
    pending_ = false;
    ++serial_;
    callback_ = nullptr;
}

void PathRequester::OnDisable() { CancelCurrentPath(); }

void PathRequester::OnDestroy() {
    CancelCurrentPath();
    if (!registered_) return;
    registered_ = false;
    if (Engine* e = Engine::Current())
        if (PathService* s = e->FindSystem<PathService>()) s->RemoveRequester(this);
}

ENGINE_COMPONENT(PathRequester) {
    type.Field("smoothIterations", &PathRequester::smoothIterations)
        .Field("maxSegmentLength", &PathRequester::maxSegmentLength)
        .Field("smoothStrength", &PathRequester::smoothStrength);
}

}  // namespace engine
