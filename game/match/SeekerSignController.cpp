/*
 * Turns visibility callbacks on this component into switching a separate sign object, the opposite
 * way round. Init or the registered field supplies that object, and both handlers log its name
 * before switching it.
 */
#include "game/match/SeekerSignController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamblewick {

ENGINE_COMPONENT(SeekerSignController) { type.Field("_seekerSignObj", &SeekerSignController::_seekerSignObj); }

void SeekerSignController::Init(engine::GameObject* seekerSignObj) { _seekerSignObj = seekerSignObj; }

namespace {
// Gives the log a readable name when no sign is set; the handlers then switch nothing.
std::string NameOf(const engine::Ref<engine::GameObject>& go) { return go ? go->name : std::string("null"); }
}  // namespace

void SeekerSignController::OnBecameVisible() {
    engine::Log::Info("进入屏幕：" + NameOf(_seekerSignObj));
    if (engine::GameObject* go = _seekerSignObj.get()) go->SetActive(false);
}

void SeekerSignController::OnBecameInvisible() {
    engine::Log::Info("从屏幕出去：" + NameOf(_seekerSignObj));
    if (engine::GameObject* go = _seekerSignObj.get()) go->SetActive(true);
}

}  // namespace Tamblewick
