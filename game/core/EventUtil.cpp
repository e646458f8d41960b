#include "game/core/EventUtil.h"

namespace Tamblewick {

EventSender<GameEventType, EventArg>& EventUtil::Sender() {
    static EventSender<GameEventType, EventArg> sender;
    return sender;
}

void EventUtil::AddListener(GameEventType eventType, const EventHandler& handler) { Sender().AddListener(eventType, handler); }
void EventUtil::RemoveListener(GameEventType eventType, const EventHandler& handler) {
    Sender().RemoveListener(eventType, handler);
}
bool EventUtil::HasListener(GameEventType eventType) { return Sender().HasListener(eventType); }
void EventUtil::SendMessage(GameEventType eventType) { Sender().SendMessage(eventType, EventArg()); }
void EventUtil::SendMessage(GameEventType eventType, const EventArg& eventArg) { Sender().SendMessage(eventType, eventArg); }
void EventUtil::Clear() { Sender().Clear(); }

}  // namespace Tamblewick
