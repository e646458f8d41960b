#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners of a widget event (a click, a new slider value). Listeners added while the event runs are
// called from the next time on; ids remove single listeners.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.second = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l.second != nullptr;
        return n;
    }
    void Invoke(Args... args) {
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i)
            if (listeners_[i].second) {
                Listener copy = listeners_[i].second;  // a listener may remove itself
                copy(args...);
            }
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l.second; }),
                         listeners_.end());
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
