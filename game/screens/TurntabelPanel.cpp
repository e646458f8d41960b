/*
 * Builds the prize wheel from the configured awards, draws a slot by weight, turns the disc to it
 * and pays out when the turn ends. The result is fixed before the animation starts:
 * ShowAndGetTurnAward stores it in _spinCfgs and _spinIndex, and Grant reads it back. _goldNum
 * carries the round's gold from one spin to the next. A draw needs the weight sum from Init, which
 * Show calls first.
 */
#include "game/screens/TurntabelPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/MarkTools.h"
#include "game/flow/UIManager.h"
#include "game/screens/CountingNumber.h"
#include "game/screens/TurnAwardItem.h"
#include "game/services/AdManager.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

int TurntabelPanel::ChooseSlot(const std::vector<TurnAwardCfg>& cfgs, int r) {
    int sum = 0;
    for (size_t i = 0; i < cfgs.size(); ++i) {
        sum += cfgs[i].Weight;
        // Weights 10, 30 and 60 give running sums 10, 40 and 100, so a draw of 10 picks slot 0, 11
        // picks slot 1 and 41 picks slot 2.
        if (sum >= r) return static_cast<int>(i);
    }
    return 0;
}

void TurntabelPanel::Init() {
    // Builds once; later calls return here until InitEvent clears the flag.
    if (_isInit) return;
    _totalWeight = 0;
    _isInit = true;
    engine::GameObject* pfb = TurnAwardItemPfb.get();
    engine::RectTransform* disc = TurnImgTrans.get();
    if (!pfb || !disc) return;
    MarkTools::RemoveChild(disc, true);
    const std::vector<TurnAwardCfg>& cfgs = DataManager::Instance()->TurnAwardCfgs;
    for (size_t i = 0; i < cfgs.size(); ++i) {
        engine::GameObject* slot = engine::Instantiate(pfb, disc);
        slot->transform()->SetLocalPosition({0, 0, 0});
        // Slot i sits at -36 * i degrees, so slot 3 is at -108; the final angle of a spin relies
        // on this layout.
        slot->transform()->SetLocalEulerAngles({0, 0, -SlotAngle * static_cast<float>(i)});
        if (TurnAwardItem* item = slot->GetComponent<TurnAwardItem>()) item->Init(cfgs[i]);
        _totalWeight += cfgs[i].Weight;
    }
}

void TurntabelPanel::Awake() {
    UIItemBase::Awake();
    if (engine::GameObject* ad = AdBtn.get())
        if (engine::Button* b = ad->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { SpinAdBtnEvent(); });
    // The wheel ends an award level, so leaving it moves on to the next level.
    if (engine::Button* b = closeBtn.get())
        b->onClick.AddListener([this] {
            Hide();
            if (UIManager* ui = UIManager::Instance()) ui->NextLevel();
        });
}

void TurntabelPanel::Start() {
    Init();
    // Registered until OnDestroy rather than per enable, so a change that arrives while the wheel
    // is hidden is noticed too.
    EventUtil::AddListener(GameEventType::UpdateSkinCfg, EventHandler::Bind(this, &TurntabelPanel::InitEvent));
    if (CountingNumber* n = GoldNumNumber.get()) n->ChangeTo(_goldNum);
}

void TurntabelPanel::OnDestroy() {
    EventUtil::RemoveListener(GameEventType::UpdateSkinCfg, EventHandler::Bind(this, &TurntabelPanel::InitEvent));
}

// Only marks the slots as outdated; the next Show rebuilds them.
void TurntabelPanel::InitEvent(const EventArg&) { _isInit = false; }

void TurntabelPanel::Show() {
    // The reset and the grow animation belong to a real opening. An extra spin calls Show on the
    // open wheel and must keep its gold and its used-up ad button.
    if (!gameObject()->activeSelf()) {
        UIItemBase::Show();
        if (engine::GameObject* ad = AdBtn.get()) ad->SetActive(true);
        _goldNum = 0;
        if (engine::RectTransform* r = _rect) {
            r->SetLocalScale({0.5f, 0.5f, 0.5f});
            engine::DOScale(r, {1, 1, 1}, 1);
        }
    }
    // Hide brings the top panel back.
    if (UIManager* ui = UIManager::Instance()) ui->ShowOrHideTopPanle(false);
    Init();
}

void TurntabelPanel::Hide() {
    UIItemBase::Hide();
    if (UIManager* ui = UIManager::Instance()) ui->ShowOrHideTopPanle(true);
}

void TurntabelPanel::ShowAndGetTurnAward(int goldNum) {
    Show();
    // Assigned after Show, which zeroes it when the panel was closed.
    _goldNum = goldNum;
    if (CountingNumber* n = GoldNumNumber.get()) n->ChangeTo(goldNum);
    engine::RectTransform* disc = TurnImgTrans.get();
    if (disc) disc->SetLocalEulerAngles({0, 0, 0});
    const int r = engine::Random::Range(1, _totalWeight + 1);
    // A copy, so a configuration change during the turn cannot alter the reward already drawn.
    _spinCfgs = DataManager::Instance()->TurnAwardCfgs;
    _spinIndex = ChooseSlot(_spinCfgs, r);
    _spinning = true;
    // Turning by +36 * index brings the chosen slot to angle 0: slot 3 at -108 needs +108. Full
    // turns of 360 are subtracted to make the disc spin without moving the resting place.
    const float end = SlotAngle * static_cast<float>(_spinIndex) - 360 * DataManager::Instance()->AwardTurnTime;
    // Without a disc there is no animation to wait for, so the reward is paid at once.
    if (!disc) {
        Grant();
        return;
    }
    engine::DOLocalRotate(disc, {0, 0, end}, SpinTime, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::OutCirc)
        .SetLink(this)
        .OnComplete([this] { Grant(); });
}

void TurntabelPanel::Grant() {
    _spinning = false;
    // Covers an empty award list, where ChooseSlot still returns 0.
    if (_spinIndex < 0 || _spinIndex >= static_cast<int>(_spinCfgs.size())) return;
    const TurnAwardCfg cfg = _spinCfgs[_spinIndex];
    ++_grants;
    DataManager* dm = DataManager::Instance();
    switch (cfg.Type) {
        case 0:
            if (UIManager* ui = UIManager::Instance()) ui->ShowSkinAward(dm->GetNoHaveGoodSkinId());
            break;
        case 1:
            // Only the increase is added to the balance: with 50 gold and a Value of 3, 100 is
            // added while the wheel shows 150.
            dm->UpdateGoldNum(cfg.Value * _goldNum - _goldNum);
            _goldNum = cfg.Value * _goldNum;
            if (CountingNumber* n = GoldNumNumber.get()) n->ChangeTo(_goldNum);
            break;
        case 2:
            _goldNum += cfg.Value;
            dm->UpdateGoldNum(cfg.Value);
            if (CountingNumber* n = GoldNumNumber.get()) n->ChangeTo(_goldNum);
            break;
        default: break;
    }
}

void TurntabelPanel::SpinAdBtnEvent() {
    // A second spin started mid-turn would drop the first reward.
    if (_spinning) return;
    if (AdManager* ad = AdManager::Instance()) ad->ShowVideo([this] { SpinAdEvent(); });
}

void TurntabelPanel::SpinAdEvent() {
    // Hiding the button limits the extra spin to one per opening; the next opening shows it again.
    if (engine::GameObject* ad = AdBtn.get()) ad->SetActive(false);
    // Passes on the current total, so a multiplier in the second spin also applies to what the
    // first one won.
    ShowAndGetTurnAward(_goldNum);
    TDManager::AdVideoEvent("转盘购买", false);
}

ENGINE_COMPONENT(TurntabelPanel) {
    type.Base<UIItemBase>()
        .Field("AdBtn", &TurntabelPanel::AdBtn)
        .Field("TurnImgTrans", &TurntabelPanel::TurnImgTrans)
        .Field("GoldNumNumber", &TurntabelPanel::GoldNumNumber)
        .Field("TurnAwardItemPfb", &TurntabelPanel::TurnAwardItemPfb)
        .Field("closeBtn", &TurntabelPanel::closeBtn);
}

}  // namespace Tamblewick
