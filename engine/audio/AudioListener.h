#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/SystemField.h"

namespace engine {

// The ears of the scene (usually on the camera): 3D sources are heard from its position and panned by its
// right vector. The first enabled listener is used.
class AudioListener : public Component {
public:
    // Master volume of every source [Limit: 0..1].
    static inline SystemField<&AudioSystem::masterVolume> volume;

    static AudioListener* main();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
