/*
 * Simulates particles on the CPU in a pool of limited size. The first alive_ slots are the live
 * ones, oldest first, and both Spawn and Simulate keep that order. Each Simulate call emits what
 * the rate has built up, then ages, moves and recolours the live particles and closes the gaps.
 * Stopping ends emission only; particles already out live on.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

float ParticleSystem::NextUnit() {
    // Own generator: effects must not shift the game's seeded random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1. The
    // state must not be zero, because shifts and xors would keep it there.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
}

// Run before use so that a changed maxParticles takes effect. Shrinking keeps the oldest
// particles. The minimum of 1 guarantees Spawn a slot.
void ParticleSystem::EnsurePool() {
    int cap = Mathf::Clamp(maxParticles, 1, 100000);
    if (static_cast<int>(pool_.size()) != cap) {
        pool_.resize(cap);
        alive_ = std::min(alive_, cap);
    }
}

void ParticleSystem::Awake() { EnsurePool(); }

void ParticleSystem::OnEnable() {
    Renderer::Get().Add(this);
    // Happens each time the component is enabled, not just the first.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::Get().Remove(this);
    playing_ = false;
}

// Restarts the clock but keeps live particles; call Clear to remove them.
void ParticleSystem::Play() {
    EnsurePool();
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Spawn(const Vector3& position, const Vector3& velocity) {
    EnsurePool();
    ++emitted_;
    // A full pool drops the oldest particle (slot 0 ages first) rather than the new one.
    if (alive_ == static_cast<int>(pool_.size())) {
        // Moves the oldest to the end, where the new particle overwrites it, and keeps the others
        // in order.
        std::rotate(pool_.begin(), pool_.begin() + 1, pool_.begin() + alive_);
        --alive_;
    }
    Particle& p = pool_[alive_++];
    p.position = position;
    p.velocity = velocity;
    p.age = 0;
    // Simulate divides by the lifetime, so it must stay above 0.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    float half = Mathf::Clamp(shapeAngle, 0.0f, 180.0f);
    for (int i = 0; i < count; ++i) {
        // Uniform direction inside the cone around forward.
        float yaw = NextUnit() * 360.0f;
        // shapeAngle is measured from the axis: 25 gives a cone 50 degrees across. The right-hand
        // rotation acts first, so the direction is tilted and then spun around forward.
        float tilt = NextUnit() * half;
        Quaternion local =
            Quaternion::AngleAxis(yaw, Vector3::forward()) * Quaternion::AngleAxis(tilt, Vector3::right());
        Spawn(origin, (rot * local) * Vector3::forward() * startSpeed);
    }
}

void ParticleSystem::Emit(const Vector3& position, const Quaternion& rotation) {
    Spawn(position, rotation * Vector3::forward() * startSpeed);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        float span = std::max(duration, 1e-3f);
        float run = dt;
        // A one-shot effect emits only up to its end: with duration 1, time 0.95 and dt 0.1, run
        // is 0.05.
        if (!loop && time_ + run > span) run = std::max(span - time_, 0.0f);
        // Carries fractions between steps. At rate 10 and dt 0.016 each step adds 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += run * std::max(emissionRate, 0.0f);
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        time_ += dt;
        if (time_ >= span) {
            if (loop) time_ = std::fmod(time_, span);
            else playing_ = false;
        }
    }
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    int w = 0;
    for (int i = 0; i < alive_; ++i) {
        // Particles emitted in this step are aged by the full dt too. Survivors are copied down to
        // slot w, which never passes i, so none is overwritten before it is read.
        Particle p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color = Color::Lerp(startColor, endColor, p.age / p.lifetime);
        pool_[w++] = p;
    }
    alive_ = w;
}

// Only settings are listed; the clock, the pool and the playing flag are run-time state.
ENGINE_COMPONENT(ParticleSystem) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("material", &ParticleSystem::material);
}

}  // namespace engine
