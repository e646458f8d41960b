#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene (usually on the camera): 3D sources are heard from its position and panned by its
// right vector. The first enabled listener is used.
class AudioListener : public Component {
public:
    // Master volume of every source [Limit: 0..1].
    static inline float volume = 1.0f;

    static AudioListener* main();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
