/*
 * Pairs a raw pointer with the target's shared life token; dereferences, comparisons and
 * conversions go through get(), which checks the token before it hands out the pointer.
 */
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak reference to a scene object or component: reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
    // Reads the source through get(), so a reference to a dead target converts to an empty one.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.get()->lifeToken() : nullptr) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    // Yields null for a dead target, so callers test the reference before using it.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
