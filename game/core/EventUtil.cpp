/*
 * Passes each static bus call on to a single EventSender held by the running engine.
 */
#include "game/core/EventUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace Tamblewick {

namespace {
// The bus belongs to the running engine: a new engine starts with no subscriptions.
struct Bus : engine::EngineSystem {
    EventSender<GameEventType, EventArg> sender;
};
}  // namespace

// Looked up on every call, never cached, because a kept reference would dangle once its engine is
// gone.
EventSender<GameEventType, EventArg>& EventUtil::Sender() { return engine::Engine::Get().System<Bus>().sender; }

void EventUtil::AddListener(GameEventType eventType, const EventHandler& handler) {
    Sender().AddListener(eventType, handler);
}
void EventUtil::RemoveListener(GameEventType eventType, const EventHandler& handler) {
    Sender().RemoveListener(eventType, handler);
}
bool EventUtil::HasListener(GameEventType eventType) { return Sender().HasListener(eventType); }
// The default EventArg makes AsInt, AsItemEvent and AsObject return null in handlers.
void EventUtil::SendMessage(GameEventType eventType) { Sender().SendMessage(eventType, EventArg()); }
void EventUtil::SendMessage(GameEventType eventType, const EventArg& eventArg) {
    Sender().SendMessage(eventType, eventArg);
}
// A send already under way still reaches its remaining handlers, as it iterates its own snapshot.
void EventUtil::Clear() { Sender().Clear(); }

}  // namespace Tamblewick
