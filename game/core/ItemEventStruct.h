#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/core/GameEnums.h"

namespace Tamblewick {

// A trace a hider leaves for the computer seekers (dust, footprint, door, rescue, gold). A value type:
// copied when passed, kept by the receiving seeker with its own EndTime.
struct ItemEventStruct {
    // Random identity of the emitter (0..9999); successive traces of one emitter share it.
    std::int32_t Id = 0;
    ItemEventType EventType = ItemEventType::None;
    // World position of the emitter when the trace was made.
    engine::Vector3 Position;
    // 0 when raised; the receiver keeps its own timing here. [Units: s]
    float EndTime = 0;

    ItemEventStruct() = default;
    ItemEventStruct(std::int32_t id, ItemEventType eventType, const engine::Vector3& position)
        : Id(id), EventType(eventType), Position(position), EndTime(0) {}
};

}  // namespace Tamblewick
