#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderDevice;

// Counts of the last rendered frame. Headless runs count what would have been drawn.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    int staticBatches = 0;  // draws that cover several static renderers
    int particles = 0;
    long long frames = 0;  // frames rendered so far
};

// The 3D pass, run after LateUpdate: animators and particles advance, each renderer's visibility to the
// cameras is decided (OnBecameVisible / OnBecameInvisible), then, per camera, the draws are collected, sorted
// (opaque by render queue, transparent back to front) and merged: copies of one sub-mesh whose materials
// differ at most in colour go out as one instanced draw, and static renderers are pre-merged per material.
// With a GL device they are drawn with one directional light, ambient and linear fog; headless runs count the
// same draws without drawing. Screen widgets draw afterwards (their own system, higher order).
// Components register themselves when enabled, so no frame searches the scene.
class Renderer : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;
    int order() const override { return 1000; }
    void Render() override;

    static Renderer& Get();

    const RenderStats& stats() const { return stats_; }
    // The GL back end, or null in headless runs.
    RenderDevice* device() const { return device_.get(); }
    // Creates the GL back end on the current context (the platform calls it once the window exists).
    bool AttachDevice();
    void DetachDevice();
    // Runs the frame's GL commands to the end. A swap of an off-screen surface does nothing, so without
    // this nothing ever makes the driver run (and free) the frames it has queued.
    void FinishFrame();

    // RGBA rows from the top of the last frame; false without a device.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Writes the last frame to a PNG; false (with an error line) without a device or on a write error.
    bool SaveScreenshot(const std::string& path) const;
    // Writes RGBA rows from the top as a PNG; false (with an error line) on a size mismatch or a write error.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

    // Registry (components call these from OnEnable / OnDisable).
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Animator* a);
    void Remove(Animator* a);
    // The static set changed (a static renderer came, went or changed its materials): rebuild the batches.
    void MarkStaticDirty() { staticDirty_ = true; }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

private:
    struct Impl;
    void AdvanceAnimation();
    void CheckStaticBatches();
    void RebuildStaticBatches();
    void UpdateVisibility();
    void BeginPass();
    void CollectDraws(const Camera& cam);
    void SortDraws();
    void SubmitDraws();
    void DrawParticles(const Camera& cam);

    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Animator*> animators_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool staticDirty_ = true;
};

}  // namespace engine
