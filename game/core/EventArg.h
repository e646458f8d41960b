#pragma once
#include <cstdint>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ItemEventStruct.h"

namespace Tamblewick {

// The untyped argument of a game event: absent, a 32-bit integer (skin or pet id), a character or its
// transform (any component, held weakly so a destroyed character reads as none), or an ItemEventStruct.
// Handlers ask for the kind they expect and get null when the argument is of another kind.
class EventArg {
public:
    EventArg() = default;
    EventArg(std::int32_t value) : value_(value) {}
    EventArg(engine::Component* object) : value_(engine::Ref<engine::Component>(object)) {}
    EventArg(const ItemEventStruct& itemEvent) : value_(itemEvent) {}

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(value_); }

    const std::int32_t* AsInt() const { return std::get_if<std::int32_t>(&value_); }
    const ItemEventStruct* AsItemEvent() const { return std::get_if<ItemEventStruct>(&value_); }
    // The referenced object as T (a character type, engine::Transform, ...); null when absent, destroyed
    // or of another type.
    template <class T>
    T* AsObject() const {
        const auto* ref = std::get_if<engine::Ref<engine::Component>>(&value_);
        return ref ? dynamic_cast<T*>(ref->get()) : nullptr;
    }

private:
    std::variant<std::monostate, std::int32_t, engine::Ref<engine::Component>, ItemEventStruct> value_;
};

}  // namespace Tamblewick
