/*
 * Holds delayed calls and started routines; each Run first fires the calls that are due, then
 * resumes the routines whose wait is over. Cancelling and stopping only mark entries, which a
 * later pass removes. StartRoutine takes over the coroutine frame, and the RoutineState it returns
 * is shared with the caller.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TakeDue.h"

namespace engine {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& r : routines_)
        if (r.state->handle) {
            r.state->handle.destroy();
            r.state->handle = nullptr;
        }
    routines_.clear();
    delayed_.clear();
}

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    if (!state->handle) return state;
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        Log::Error("StartCoroutine: \"" + owner->gameObject()->name + "\" is inactive, the routine does not run");
        state->handle.destroy();
        state->handle = nullptr;
        return state;
    }
    // Listed before the first resume, so a StopRoutines call made from the routine's own opening
    // part finds it.
    routines_.push_back({Ref<Component>(owner), owner != nullptr, state});
    // Runs at once up to its first wait.
    state->handle.resume();
    return state;
}

void Scheduler::Invoke(Component* owner, std::function<void()> fn, double due, bool realtime) {
    delayed_.push_back({Ref<Component>(owner), owner != nullptr, due, realtime, std::move(fn)});
}

void Scheduler::CancelInvokes(Component* owner) {
    for (auto& d : delayed_)
        if (d.hasOwner && d.owner.get() == owner) d.fn = nullptr;
}

void Scheduler::StopRoutines(Component* owner) {
    // Only flagged, since the routine may be the one running now and its frame must not be
    // destroyed under it.
    for (auto& r : routines_)
        if (r.owner.get() == owner) r.state->stopped = true;
}

void Scheduler::Run(const SchedulerClock& clock) {
    RunDelayed(clock);
    ResumeRoutines(clock);
}

void Scheduler::RunDelayed(const SchedulerClock& clock) {
    if (delayed_.empty()) return;
    // Cancelled calls and those of destroyed owners leave with the due ones, uncalled.
    TakeDue(delayed_, dueDelayed_, [&clock](const Delayed& d) {
        if (!d.fn || (d.hasOwner && !d.owner)) return true;
        // The small tolerance absorbs floating-point rounding, so a call due at 2.5 still fires
        // when the clock reads a hair less.
        return (d.realtime ? clock.unscaledTime : clock.time) + 1e-9 >= d.due;
    });
    // Checked again because an earlier call in this batch may have destroyed the owner of a later
    // one.
    for (auto& d : dueDelayed_)
        if (d.fn && (!d.hasOwner || d.owner)) d.fn();
    dueDelayed_.clear();
}

void Scheduler::ResumeRoutines(const SchedulerClock& clock) {
    if (routines_.empty()) return;
    // By index up to the count at entry: routines started during this pass wait for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        // Resuming a routine may start another and reallocate routines_, which invalidates e; the
        // shared state on the heap stays put.
        RoutineState* s = e.state.get();
        if (s->finished()) continue;
        if (e.hasOwner) {
            Component* owner = e.owner.get();
            if (!owner || !owner->gameObject()->activeInHierarchy()) {
                // An inactive owner ends the routine for good; activating the owner later does not
                // bring it back.
                s->stopped = true;
                continue;
            }
        }
        auto& p = s->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None: ready = true; break;
            case Routine::Wait::Frame: ready = clock.frame >= p.resumeFrame; break;
            case Routine::Wait::Seconds: ready = clock.time + 1e-9 >= p.resumeAt; break;
            case Routine::Wait::RealSeconds: ready = clock.unscaledTime + 1e-9 >= p.resumeAt; break;
            case Routine::Wait::Until: ready = p.until && p.until(); break;
            case Routine::Wait::Done: ready = false; break;
        }
        if (ready) {
            // Cleared before resuming, because the routine sets its next wait during resume() and
            // a later reset would erase it.
            p.wait = Routine::Wait::None;
            s->handle.resume();
        }
    }
    // Drop finished routines (those started during this pass stay).
    std::erase_if(routines_, [](const RoutineEntry& e) {
        if (!e.state->finished()) return false;
        // A completed routine stays suspended at final_suspend, so its frame has to be destroyed
        // here.
        if (e.state->handle) {
            e.state->handle.destroy();
            e.state->handle = nullptr;
        }
        return true;
    });
}

}  // namespace engine
