/*
 * Leaves a trail of prints behind the object it hangs under until its time runs out. SetRelease
 * sets the clock, which FixedUpdate counts down while it emits a print for each stretch walked.
 * Prints of people are also reported as ItemEvents, and at zero the object goes back to the pool.
 */
#include "game/characters/FootPrint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/EventUtil.h"
#include "game/core/GameObjectPool.h"

namespace Tamblewick {

void FootPrint::Awake() {
    _transform = transform();
    _footParticle = GetComponent<engine::ParticleSystem>();
    _audioSource = GetComponent<engine::AudioSource>();
    if (engine::ParticleSystem* ps = _footParticle.get()) {
        _duration = ps->duration;
        // Materials loaded by key are shared: each emitter tints a copy of its own.
        _material = ps->material ? std::make_shared<engine::Material>(*ps->material)
                                 : std::make_shared<engine::Material>("Particle");
        ps->material = _material;
    }
    // Sent with each report, so a listener can tell trails apart; AIContrller follows one Id at a
    // time.
    _randomId = engine::Random::Range(0, 10000);
}

void FootPrint::SetRelease(const engine::Color& color, float reTime, bool isPeople) {
    _parent = transform()->parent();
    _isPeople = isPeople;
    if (_material) _material->SetColor("_TintColor", engine::Color(color.r, color.g, color.b, 0.5f));
    // Prints appear only while _reTime is above _duration: a duration of 2 and a reTime of 5 give
    // 7, so five seconds of printing and two without new prints before the release.
    _reTime = _duration + reTime;
    if (reTime > 0 && AudioManager::AllowPlay)
        if (engine::AudioSource* au = _audioSource.get()) au->Play();
}

void FootPrint::SetRelease(float reTime) { _reTime = _duration + reTime; }

void FootPrint::FixedUpdate() {
    // Ends the countdown at zero, so the object is not released a second time.
    if (_reTime <= 0) return;
    engine::AudioSource* au = _audioSource.get();
    if (_reTime > _duration) {
        engine::Transform* self = transform();
        const engine::Vector3 p = self->position();
        if (engine::Vector3::Distance(_lastEmit, p) > Delta) {
            const float offset = Gap * Dir;
            // The sign swaps with each print, so prints fall to the right and left of the path in
            // turn.
            Dir = -Dir;
            if (engine::ParticleSystem* ps = _footParticle.get())
                ps->Emit(p + self->right() * offset, engine::Quaternion::Euler(0, self->eulerAngles().y, 0));
            _lastEmit = p;
            // After a report _interval is 0, so the next print only counts it up to 1 and the one
            // after that reports again: every second print.
            if (_isPeople && _interval >= 1) {
                _interval = 0;
                engine::Transform* wearer = _parent.get();
                EventUtil::SendMessage(
                    GameEventType::ItemEvent,
                    EventArg(ItemEventStruct(_randomId, ItemEventType::FootPrint, wearer ? wearer->position() : p)));
                if (engine::ParticleSystem* splash = FootWater.get()) splash->Play();
            } else {
                ++_interval;
            }
        } else if (au) {
            au->Stop();
        }
    } else if (au) {
        au->Stop();
    }
    _reTime -= engine::Time::fixedDeltaTime();
    if (_reTime <= 0) GameObjectPool::Release(gameObject());
}

ENGINE_COMPONENT(FootPrint) {
    type.Field("Delta", &FootPrint::Delta)
        .Field("Gap", &FootPrint::Gap)
        .Field("Dir", &FootPrint::Dir)
        .Field("FootWater", &FootPrint::FootWater);
}

}  // namespace Tamblewick
