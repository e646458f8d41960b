#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Tamblewick {

// The key chest of nine boxes. Its boxes come later; closing it after a level builds the next level.
class BoxAwardPanel : public UIItemBase {
public:
    engine::Ref<engine::GameObject> CloseBtnsObj;
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void Show(const std::vector<int>& boxList, bool isNextLevel);
    // Toggles the panel; once hidden after a level, the next level is built.
    void OnOff() override;

    const std::vector<int>& boxes() const { return _boxList; }
    bool isNextLevel() const { return _isNextLevel; }

private:
    std::vector<int> _boxList;
    bool _isNextLevel = false;
};

}  // namespace Tamblewick
