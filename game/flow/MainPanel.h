#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Tamblewick {

// The main menu over a waiting ordinary level: side, seeker count, the power-up starts, the level number
// and the shop.
class MainPanel : public UIItemBase {
public:
    std::vector<engine::Ref<engine::Image>> SeekersBtnImagess;  // one-seeker button, then two-seeker button
    std::shared_ptr<engine::Sprite> selectSprite, noSelectSprite;
    engine::Ref<engine::Text> levelNameLab;
    engine::Ref<engine::GameObject> NormalGO;
    engine::Ref<UIItemBase> DebugPanel;
    engine::Ref<engine::GameObject> DebugPanelBtn;
    bool isTwoSeeker = false;
    // The menu's buttons.
    engine::Ref<engine::Button> hiderBtn, seekerBtn, throughBtn, invisibleBtn, shopBtn, debugGoldBtn;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SelectSeekerTwoNum(bool isTwo);
    void PrepareStartGame(bool isSeeker);
    void SetLevelInfo(int levelId);
    void OpenRoleListPanel();
    void TestThrought();
    void TestInvisible();
    void Debug_AddGold();
};

}  // namespace Tamblewick
