/*
 * Each awaitable writes its wait kind and wake-up condition into the coroutine's promise as it
 * suspends; the scheduler later polls those fields and resumes the routine. Routine owns the
 * coroutine frame until release() hands it over.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw an exception; the game does not use exceptions on the play path");
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // The source is emptied so that the frame has one owner and is destroyed once.
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Frame;
    // A wait begun in frame 10 ends in frame 11 at the earliest, because the scheduler compares
    // its frame number with this one.
    p.resumeFrame = Engine::Get().frameCount() + 1;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.resumeAt = Engine::Get().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::RealSeconds;
    p.resumeAt = Engine::Get().unscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Until;
    p.until = predicate;
}

}  // namespace engine
