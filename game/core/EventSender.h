#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "game/core/Handler.h"

namespace Tamblewick {

// A registry of handlers per key. Dispatch works on the list as it stood when SendMessage began: a handler
// that adds or removes handlers of the same key changes only later sends, and one removed during a send is
// still called in that send. Sends may nest. Main thread only, no locks.
//
// Lists are immutable and replaced on change (copy on write), so a send takes its snapshot without
// allocating; adding and removing (at enable and disable) pay for the copy instead.
template <class Key, class Arg>
class EventSender {
public:
    using HandlerType = Handler<Arg>;

    // Appends; the same handler added twice is called twice per send.
    void AddListener(const Key& key, const HandlerType& handler) {
        auto& slot = lists_[key];
        auto next = slot ? std::make_shared<List>(*slot) : std::make_shared<List>();
        next->push_back(handler);
        slot = std::move(next);
    }

    // Removes every occurrence; a list left empty goes with its key. Unknown keys and handlers are ignored.
    void RemoveListener(const Key& key, const HandlerType& handler) {
        auto it = lists_.find(key);
        if (it == lists_.end()) return;
        const List& current = *it->second;
        if (std::find(current.begin(), current.end(), handler) == current.end()) return;
        auto next = std::make_shared<List>();
        for (const auto& h : current)
            if (!(h == handler)) next->push_back(h);
        if (next->empty()) lists_.erase(it);
        else it->second = std::move(next);
    }

    bool HasListener(const Key& key) const { return lists_.find(key) != lists_.end(); }

    void SendMessage(const Key& key, const Arg& arg) {
        auto it = lists_.find(key);
        if (it == lists_.end()) return;
        std::shared_ptr<const List> snapshot = it->second;
        for (const auto& h : *snapshot) h(arg);
    }

    void Clear() { lists_.clear(); }

private:
    using List = std::vector<HandlerType>;
    std::map<Key, std::shared_ptr<const List>> lists_;
};

}  // namespace Tamblewick
