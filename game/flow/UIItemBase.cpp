/*
 * Switches a panel's object on and off and ties its match-event listeners to the enabled state, so
 * each listener added in OnEnable is removed in OnDisable.
 */
#include "game/flow/UIItemBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventUtil.h"

namespace Tamblewick {

ENGINE_COMPONENT(UIItemBase) {}

void UIItemBase::Awake() { _rect = dynamic_cast<engine::RectTransform*>(transform()); }

void UIItemBase::Show() { gameObject()->SetActive(true); }

void UIItemBase::Hide() { gameObject()->SetActive(false); }

void UIItemBase::OnOff() {
    if (gameObject()->activeSelf()) Hide();
    else Show();
}

// A subclass with its own OnEnable or OnDisable must call the base one too, or its match handlers
// are not added, or stay registered after it is disabled.
void UIItemBase::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &UIItemBase::PrepareGameEvent));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &UIItemBase::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &UIItemBase::GameEnd));
}

void UIItemBase::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &UIItemBase::PrepareGameEvent));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &UIItemBase::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &UIItemBase::GameEnd));
}

}  // namespace Tamblewick
