#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemField.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/GameEnums.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tamblewick {

// Plays the sounds that belong to no character (pick-ups, a cage opening, clicks, the count-down tick),
// holds the walking and swimming loops characters put on their own source, and the game's one sound switch.
class AudioManager : public engine::Component {
public:
    // --- editor fields (clips by resource key, sources by path in the scene)
    std::shared_ptr<engine::AudioClip> keyClip;   // key and gold brick pick-up
    std::shared_ptr<engine::AudioClip> goldClip;  // gold coin pick-up
    std::shared_ptr<engine::AudioClip> cageClip;  // a cage opening when its prisoner is freed
    std::shared_ptr<engine::AudioClip> WalkClip;  // walking loop for a character's movement source
    std::shared_ptr<engine::AudioClip> SwimClip;  // swimming loop for a character's movement source
    engine::Ref<engine::AudioSource> itemAudio;   // positional: plays at the item
    engine::Ref<engine::AudioSource> btnAudio;    // button click
    engine::Ref<engine::AudioSource> downAudio;   // count-down tick

    struct SoundSwitch : engine::EngineSystem {
        bool AllowPlay = false;
    };
    // The sound switch every sound of the game consults before it starts. False until the profile is
    // loaded, then true exactly while |Volume| > 0.01. Switching off stops nothing already playing.
    static inline engine::SystemField<&SoundSwitch::AllowPlay> AllowPlay;

    // The registered manager, else one found in the scene, else a new object "AudioManager" placed at
    // (9999, 9999, 9999), far from every level.
    static AudioManager* Instance();

    // Item sound at the item's world position: Gold -> goldClip, GoldBrick and Key -> keyClip,
    // Cage -> cageClip; other types replay the clip the source had last.
    void PlayItemAudio(ItemType itemType, const engine::Vector3& position);
    // For a level item component (one with an `ItemType` member and a transform).
    template <class ItemObjT>
    void PlayItemAudio(const ItemObjT* itemObj) {
        if (itemObj) PlayItemAudio(itemObj->ItemType, itemObj->transform()->position());
    }
    void PlayBtn();
    void PlayCountDown();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tamblewick
