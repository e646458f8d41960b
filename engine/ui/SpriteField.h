#pragma once
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"

namespace engine {

class Sprite;

// A picture written in a template: the key of a PNG, or {"atlas": key, "sprite": name}; null or "" is none.
// Problems are reported through the context.
std::shared_ptr<Sprite> ReadSprite(const nlohmann::json& j, FieldReadContext& ctx, const std::string& field);

// Registers a sprite member read with ReadSprite (for .cpp files that declare component fields).
template <class T>
void SpriteField(TypeBuilder<T>& type, const std::string& field, std::shared_ptr<Sprite> T::*member) {
    type.Custom(
        field,
        [member, field](T& c, const nlohmann::json& j, FieldReadContext& ctx) {
            c.*member = ReadSprite(j, ctx, field);
        },
        [member](const T& s, T& d, const CloneMap&) { d.*member = s.*member; });
}

}  // namespace engine
