#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/TurnAwardCfg.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Tamblewick {

class CountingNumber;

// The prize wheel after an award level: spins by itself to a slot chosen by weight and grants its reward;
// one extra spin for a video.
class TurntabelPanel : public UIItemBase {
public:
    static constexpr float SpinTime = 3;    // [s]
    static constexpr float SlotAngle = 36;  // [deg] ten slots

    engine::Ref<engine::GameObject> AdBtn;
    engine::Ref<engine::RectTransform> TurnImgTrans;
    engine::Ref<CountingNumber> GoldNumNumber;
    engine::Ref<engine::GameObject> TurnAwardItemPfb;
    engine::Ref<engine::Button> closeBtn;  // the way out of the wheel, on to the next level

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void ShowAndGetTurnAward(int goldNum);
    void SpinAdBtnEvent();
    void SpinAdEvent();
    void InitEvent(const EventArg& obj);

    // The slot a draw r (1..total weight) lands on: the first whose running weight sum reaches r, else 0.
    static int ChooseSlot(const std::vector<TurnAwardCfg>& cfgs, int r);

    int GoldNum() const { return _goldNum; }
    int TotalWeight() const { return _totalWeight; }
    bool IsSpinning() const { return _spinning; }
    // Rewards granted so far and the slot of the latest spin (for the bot's lines).
    int GrantCount() const { return _grants; }
    int SpinIndex() const { return _spinIndex; }
    const TurnAwardCfg* SpinSlot() const {
        return _spinIndex >= 0 && _spinIndex < static_cast<int>(_spinCfgs.size()) ? &_spinCfgs[_spinIndex] : nullptr;
    }

private:
    void Init();
    void Grant();

    bool _isInit = false;
    int _totalWeight = 0;
    int _goldNum = 0;
    // The spin in progress: the slots it chose from and the chosen one.
    std::vector<TurnAwardCfg> _spinCfgs;
    int _spinIndex = 0;
    bool _spinning = false;
    int _grants = 0;
};

}  // namespace Tamblewick
