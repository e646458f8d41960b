#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// The clock an engine frame hands to its scheduler.
struct SchedulerClock {
    double time = 0;          // scaled game seconds
    double unscaledTime = 0;  // real seconds
    long long frame = 0;
};

// Delayed calls and routines of one engine, run once per frame after Update. Calls and routines whose owner is
// destroyed or inactive are dropped without running.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait; an inactive owner gets an error line and no routine.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    // `due` is in the clock the call waits on (scaled, or unscaled when realtime).
    void Invoke(Component* owner, std::function<void()> fn, double due, bool realtime);
    void CancelInvokes(Component* owner);
    void StopRoutines(Component* owner);

    // Due delayed calls, then routines whose wait is over; calls added while running wait for the next frame.
    void Run(const SchedulerClock& clock);
    // Destroys every routine frame and forgets every call (engine teardown).
    void Clear();

private:
    void RunDelayed(const SchedulerClock& clock);
    void ResumeRoutines(const SchedulerClock& clock);

    struct Delayed {
        Ref<Component> owner;
        bool hasOwner;
        double due;
        bool realtime;
        std::function<void()> fn;
    };
    std::vector<Delayed> delayed_;
    std::vector<Delayed> dueDelayed_;
    struct RoutineEntry {
        Ref<Component> owner;
        bool hasOwner;
        RoutineHandle state;
    };
    std::vector<RoutineEntry> routines_;
};

}  // namespace engine
