// Subscribers of one kind of client outcome, safe to change while an outcome is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oru::cloud {

using SubscriptionId = std::uint64_t;

template <typename Event>
class HandlerList {
  public:
    using Handler = std::function<void(const Event&)>;

    void Add(SubscriptionId id, Handler handler) {
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    }

    bool Remove(SubscriptionId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;  // a raise under way skips it from now on
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Runs the handlers subscribed when the raise began, in subscription order; one removed by
    // an earlier handler is skipped, one added meanwhile waits for the next outcome.
    void Raise(const Event& event) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->handler(event);
        }
    }

    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace oru::cloud
