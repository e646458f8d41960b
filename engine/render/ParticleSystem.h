#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

// Camera-facing billboards emitted from the object's position in a cone around its forward axis, fading
// from startColor to endColor over their life. Particles live in world space and are simulated with the
// frame time (also headless, so counts can be asserted).
class ParticleSystem : public Component {
public:
    // --- editor fields
    float duration = 5.0f;  // seconds of emission per cycle [Limit: > 0]
    bool loop = true;       // start a new cycle at the end of one
    bool playOnAwake = true;
    float startLifetime = 5.0f;  // seconds
    float startSpeed = 5.0f;     // units per second
    float startSize = 1.0f;      // units (billboard side)
    Color startColor = Color::white();
    Color endColor = Color::white();
    float emissionRate = 10.0f;    // particles per second while playing
    int maxParticles = 1000;       // [Limit: 1..100000] the pool is sized once
    float shapeAngle = 25.0f;      // cone half-angle, degrees (0: straight along forward)
    float gravityModifier = 0.0f;  // multiples of 9.81 units/s² downwards
    std::shared_ptr<Material> material;

    void Play();
    // Stops emitting; live particles finish their life.
    void Stop();
    void Clear();
    // Emits count particles at once (even when stopped).
    void Emit(int count);
    // One particle at a world position, moving along rotation's forward at startSpeed.
    void Emit(const Vector3& position, const Quaternion& rotation);
    bool isPlaying() const { return playing_; }
    // Still emitting or with live particles.
    bool isAlive() const { return playing_ || alive_ > 0; }
    int particleCount() const { return alive_; }
    // Particles emitted since creation (tests).
    long long emittedCount() const { return emitted_; }
    float time() const { return time_; }

    struct Particle {
        Vector3 position, velocity;
        Color color;
        float age = 0, lifetime = 1, size = 1;
    };
    // Live particles are the first particleCount() entries.
    const std::vector<Particle>& particles() const { return pool_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Advances the simulation by dt seconds (the renderer calls it once per frame).
    void Simulate(float dt);

    int registrySlot = -1;

private:
    void EnsurePool();
    float NextUnit();
    unsigned long long rng_ = 0x9E3779B97F4A7C15ull;
    void Spawn(const Vector3& position, const Vector3& velocity);
    std::vector<Particle> pool_;
    int alive_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    long long emitted_ = 0;
};

}  // namespace engine
