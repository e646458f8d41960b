// Particle emission, lifetime and the play / stop / emit controls, simulated headless.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public test::EngineFixture {
protected:
    ParticleSystem* Make(bool playOnAwake, bool loop, float rate, float lifetime, float duration = 1.0f) {
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->loop = loop;
        p->emissionRate = rate;
        p->startLifetime = lifetime;
        p->duration = duration;
        go->SetActive(true);
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem* p = Make(true, true, 20, 0.5f);
    StepSeconds(1.0f);
    EXPECT_NEAR(static_cast<double>(p->emittedCount()), 20, 1);
    EXPECT_NEAR(p->particleCount(), 10, 1);  // half a second's worth alive
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    StepSeconds(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(ParticleSystemTest, AOneShotEffectStopsAfterItsDuration) {
    ParticleSystem* p = Make(true, false, 10, 5.0f, 0.5f);
    StepSeconds(2.0f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(static_cast<double>(p->emittedCount()), 5, 1);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleSystemTest, EmitPlacesParticlesEvenWhenStopped) {
    ParticleSystem* p = Make(false, true, 0, 1.0f);
    p->maxParticles = 3;
    p->startSpeed = 2;
    EXPECT_FALSE(p->isPlaying());
    p->Emit(Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_EQ(p->particleCount(), 1);
    StepFrames(1, 0.25f);
    EXPECT_NEAR(p->particles()[0].position.x, 1.5f, 1e-3f);  // moved along +x at 2 units/s for 0.25 s
    // A full pool drops its oldest particle for the new one.
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 3);
    EXPECT_EQ(p->emittedCount(), 6);
    StepFrames(1);
    EXPECT_EQ(Renderer::Get().stats().particles, 0);  // no camera, nothing drawn
}

}  // namespace
}  // namespace engine
