#pragma once
#include "game/core/EventArg.h"
#include "game/core/EventSender.h"
#include "game/core/GameEnums.h"

namespace Tamblewick {

// Handler of the game event bus: EventHandler::Bind(this, &Cls::OnPrepare).
using EventHandler = Handler<EventArg>;

// The game's event bus: one EventSender keyed by GameEventType, created at first use and kept by the running
// engine.
// Subscribers register when enabled and remove the same registrations when disabled or destroyed.
class EventUtil {
public:
    static void AddListener(GameEventType eventType, const EventHandler& handler);
    static void RemoveListener(GameEventType eventType, const EventHandler& handler);
    static bool HasListener(GameEventType eventType);
    // With the argument absent.
    static void SendMessage(GameEventType eventType);
    static void SendMessage(GameEventType eventType, const EventArg& eventArg);
    static void Clear();

private:
    static EventSender<GameEventType, EventArg>& Sender();
};

}  // namespace Tamblewick
