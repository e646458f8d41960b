#pragma once
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

template <auto Member>
class SystemField;

// A static field of a facade whose value lives in an engine system: `static inline SystemField<&S::x> x;` reads
// and writes `Engine::Get().System<S>().x`, so every new engine starts from S's defaults while callers keep
// the plain field syntax (`RenderSettings::fog = true`, `if (AudioManager::AllowPlay)`). Members of the value
// are reached through get() or a copy.
template <class S, class T, T S::*Member>
class SystemField<Member> {
public:
    SystemField() = default;
    SystemField(const SystemField&) = delete;

    static T& get() { return Engine::Get().System<S>().*Member; }
    operator const T&() const { return get(); }
    SystemField& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    SystemField& operator=(const SystemField&) = delete;
};

}  // namespace engine
