#pragma once
// Template fields for enums: content may write the value's name ("MiddleCenter") or its number (4).
// Include only from .cpp files (it brings in the JSON library).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"

namespace engine {

template <class T, class E>
void EnumField(TypeBuilder<T>& type, const std::string& field, E T::*member,
               std::vector<std::pair<const char*, E>> names) {
    type.Custom(
        field,
        [member, names, field](T& c, const nlohmann::json& j, FieldReadContext& ctx) {
            if (j.is_number_integer()) {
                c.*member = static_cast<E>(j.get<int>());
                return;
            }
            if (j.is_string())
                for (const auto& [n, v] : names)
                    if (j.get<std::string>() == n) {
                        c.*member = v;
                        return;
                    }
            std::string list;
            for (const auto& [n, v] : names) list += (list.empty() ? "" : ", ") + std::string(n);
            ctx.Fail("field \"" + field + "\" must be one of " + list + " (or its number)");
        },
        [member](const T& s, T& d, const CloneMap&) { d.*member = s.*member; });
}

}  // namespace engine
