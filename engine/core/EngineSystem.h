#pragma once

namespace engine {

// A module the frame loop drives (physics, path-finding, tweens, input, audio, rendering). Systems run in
// ascending `order()`; each hook is called at a fixed point of the frame (see Engine::Tick).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    // Start of a frame, before any fixed step (input polling).
    virtual void BeginFrame() {}
    // After every FixedUpdate of one step (the physics step itself).
    virtual void FixedStep(float /*dt*/) {}
    // After the step (contact callbacks, path results).
    virtual void AfterFixedStep() {}
    // After Update and the routines, before LateUpdate (tweens).
    virtual void AfterUpdate() {}
    // After LateUpdate (rendering, visibility callbacks).
    virtual void Render() {}
    // End of the frame, after destruction.
    virtual void EndFrame() {}
};

}  // namespace engine
