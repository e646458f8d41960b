#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Tamblewick {

// Wet footprints behind a character that stepped into a water spot: a pooled emitter parented to the
// wearer, stamping one print every Delta units, alternately right and left of the walking line. A hider's
// every second print is a trace the computer seekers can follow. When its time is over it stops printing,
// lets the last prints fade and goes back to the effect pool.
class FootPrint : public engine::Component {
public:
    // --- editor fields
    float Delta = 0.7f;                             // distance between prints [Units: wu] [Limit: > 0]
    float Gap = 0.3f;                               // sideways offset of a print from the walking line [Units: wu]
    float Dir = 1;                                  // side of the next print: +1 right, -1 left
    engine::Ref<engine::ParticleSystem> FootWater;  // splash with every heard print

    // Starts printing for reTime seconds in color (alpha 0.5) for a wearer that hides or seeks.
    void SetRelease(const engine::Color& color, float reTime, bool isPeople);
    // Prints for reTime more seconds, then fades (0: fades at once).
    void SetRelease(float reTime);

    bool IsPrinting() const { return _reTime > _duration; }
    float RemainingTime() const { return _reTime; }
    int RandomId() const { return _randomId; }

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _lastEmit;
    int _randomId = 0;
    float _reTime = 0;    // printing time plus fade time left [Units: s]
    float _duration = 0;  // fade time: the print particles' duration [Units: s]
    bool _isPeople = false;
    int _interval = 0;
    engine::Ref<engine::Transform> _parent;
    std::shared_ptr<engine::Material> _material;  // this emitter's own copy, tinted per water spot
    engine::Ref<engine::ParticleSystem> _footParticle;
    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace Tamblewick
