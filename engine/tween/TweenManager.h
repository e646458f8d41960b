#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenData.h"

namespace engine {

class Component;

// Runs every tween of the engine, once per frame after Update and the routines (AfterUpdate), by scaled
// frame time unless a tween asks for unscaled time.
//
// Tweens live in a pool that only grows; a running frame allocates nothing. A killed tween's slot is
// recycled only after the pass that killed it (never inside a callback), so a callback may kill or
// create tweens freely, and a stale handle can never reach the tween that took its slot (serials are
// unique for the life of the process).
class TweenManager : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;

    // The running engine's manager, created on first use.
    static TweenManager& Get();

    int order() const override { return 100; }
    void AfterUpdate() override;

    // A fresh tween of the kind, armed for the next frame, with default options.
    Tween Create(TweenKind kind, TweenData*& data);
    // The live tween behind a handle, or null.
    TweenData* Resolve(uint32_t slot, uint64_t serial);

    void Pause(TweenData& d);
    void Play(TweenData& d);
    void Restart(TweenData& d);
    void Kill(TweenData& d, bool complete);
    // Kills every tween whose target or link is `target`; returns how many.
    int KillTarget(const Component* target, bool complete);
    void KillAll();

    // Tweens alive now (diagnostics and tests).
    size_t activeCount() const { return slots_.size() - free_.size() - retired_.size(); }

private:
    static bool TargetGone(const TweenData& d) { return (d.hasTarget && !d.target) || (d.hasLink && !d.link); }
    void Advance(TweenData& d, float dt);
    void CaptureStart(TweenData& d);
    void Apply(TweenData& d, float t);
    // Sets the end value and calls the completion calls; retires the tween if it still exists and auto-kills.
    void Finish(TweenData& d, bool forceKill);
    void Retire(TweenData& d);
    void FlushRetired();
    void Call(std::function<void()>& fn);
    void EndUserCall();

    std::deque<TweenData> slots_;  // deque: growing never moves a tween a callback may be running in
    std::vector<uint32_t> free_;
    std::vector<uint32_t> retired_;  // killed during a pass or a callback; freed after it
    int busy_ = 0;                   // > 0 while a pass or a user call runs
};

}  // namespace engine
