// A list of callbacks a widget raises (clicks, submits, value changes); each runs guarded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace oru {

bool RunGuardedCallback(const char* where, const std::function<void()>& f);

template <class... Args>
class Listeners {
  public:
    using Callback = std::function<void(Args...)>;
    std::uint64_t AddListener(Callback cb) {
        entries_.emplace_back(++ids_, std::move(cb));
        return ids_;
    }
    void RemoveListener(std::uint64_t id) {
        std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    // A failing listener is logged and the others still run, as a game engine's UI events do.
    void Invoke(const char* where, Args... args) {
        auto snapshot = entries_;
        for (auto& entry : snapshot) {
            auto& cb = entry.second;
            if (cb) RunGuardedCallback(where, [&] { cb(args...); });
        }
    }

  private:
    std::vector<std::pair<std::uint64_t, Callback>> entries_;
    std::uint64_t ids_ = 0;
};

}  // namespace oru
