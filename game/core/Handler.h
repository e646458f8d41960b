#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

namespace Tamblewick {

// An event handler identified by its receiving object plus the member function bound to it: two handlers
// made from the same pair are equal, whatever their callables. Binding a virtual member (from a base class,
// say) calls the most derived override, as a member call through a pointer does.
//
//   auto h = Handler<EventArg>::Bind(this, &UIItemBase::GameEnd);
//
// Members may take the argument (const Arg&) or nothing. When the receiver is an engine object the handler
// also keeps its life token and does nothing once the receiver is destroyed, so a subscriber that forgot to
// unsubscribe is skipped rather than called through a dangling pointer.
template <class Arg>
class Handler {
public:
    Handler() = default;

    template <class Obj, class Cls, class Member>
    static Handler Bind(Obj* receiver, Member Cls::*member) {
        static_assert(std::is_member_function_pointer_v<Member Cls::*>, "bind a member function");
        static_assert(std::is_base_of_v<Cls, Obj>, "the member must belong to the receiver's class");
        Cls* target = receiver;
        Handler h;
        h.receiver_ = MostDerived(receiver);
        h.SetIdentity(member);
        if constexpr (std::is_base_of_v<engine::Object, Obj>) h.life_ = receiver->lifeToken();
        if constexpr (std::is_invocable_v<Member Cls::*, Cls*, const Arg&>)
            h.call_ = [target, member](const Arg& arg) { (target->*member)(arg); };
        else h.call_ = [target, member](const Arg&) { (target->*member)(); };
        return h;
    }
    // A free or static function; its address is its identity.
    static Handler Bind(void (*function)(const Arg&)) {
        Handler h;
        h.SetIdentity(function);
        h.call_ = function;
        return h;
    }

    void operator()(const Arg& arg) const {
        if (life_ && !life_->alive) return;
        if (call_) call_(arg);
    }
    explicit operator bool() const { return static_cast<bool>(call_); }
    const void* receiver() const { return receiver_; }

    bool operator==(const Handler& o) const {
        return receiver_ == o.receiver_ && identityType_ == o.identityType_ && identity_ == o.identity_;
    }

private:
    template <class Cls>
    static const void* MostDerived(Cls* p) {
        if constexpr (std::is_polymorphic_v<Cls>) return dynamic_cast<const void*>(p);
        else return p;
    }
    template <class P>
    void SetIdentity(P p) {
        static_assert(sizeof(P) <= sizeof(identity_), "member function pointer larger than expected");
        identity_.fill(0);
        std::memcpy(identity_.data(), &p, sizeof(P));
        identityType_ = typeid(P);
    }

    const void* receiver_ = nullptr;
    std::type_index identityType_ = typeid(void);
    std::array<unsigned char, 24> identity_{};
    std::shared_ptr<engine::LifeToken> life_;
    std::function<void(const Arg&)> call_;
};

}  // namespace Tamblewick
