#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/characters/RoleController.h"

namespace engine {
class Joystick;
class Material;
}  // namespace engine

namespace Tamblewick {

// The character the player drives: keyboard axes or the on-screen stick, floor and wall contacts, the
// three timed power-ups, skin changes, and the rule that the hiding player's capture ends the match.
class PlayerContrller : public RoleController {
public:
    PlayerContrller();

    engine::Ref<engine::Joystick> joystick;  // the screen manager's stick, taken on the first frame

    void UseAccItem();
    void UseThroughItem();
    void UseInvisibleItem();
    void ChangeSkin(const EventArg& obj);

    float AccRemainingTime() const { return accRemainingTime; }
    float ThroughTime() const { return throughTime; }
    float InvisibleTime() const { return invisibleTime; }
    int FloorNum() const { return _floorNum; }
    int WallNum() const { return _wallNum; }
    engine::GameObject* AccTrailingObj() const { return accTrailingObj.get(); }
    engine::GameObject* ThroughHaloObj() const { return throughHaloObj.get(); }
    const engine::Vector3& Direction() const { return direction; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    void StartGame(const EventArg& obj) override;
    void EndGame(const EventArg& obj) override;
    void Move() override;
    void UpdateSkin(int skinId) override;
    bool GetCaught() override;

private:
    // +1 or -1 for a contact with a floor or wall object, by its layer.
    void CountContact(const engine::Collision& collision, int delta);
    void SetPlaybackSpeed(float s);
    void SetSkinMaterials(const std::shared_ptr<engine::Material>& from, const std::shared_ptr<engine::Material>& to);

    engine::Vector3 direction;
    float originalSpeed = 0;  // [Units: wu/s]
    std::shared_ptr<engine::Material> _origiMaterial;
    std::shared_ptr<engine::Material> hideMaterial_;  // the see-through instance while invisible
    engine::Ref<engine::GameObject> accTrailingObj;
    float accRemainingTime = 0;  // [Units: s]
    float throughTime = 0;       // [Units: s]
    engine::Ref<engine::GameObject> throughHaloObj;
    float invisibleTime = 0;  // [Units: s]
    int _floorNum = 0;
    int _wallNum = 0;
};

}  // namespace Tamblewick
