// The event bus's table, delivery walk and pruning.
#include "game/core/event_dispatcher.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace oru::game {
namespace {
Ref<EventDispatcher> s_instance;
}

EventDispatcher* EventDispatcher::Existing() {
    return s_instance.Get();
}

EventDispatcher& EventDispatcher::Instance() {
    if (EventDispatcher* live = s_instance.Get()) return *live;
    GameObject& holder = GameObject::Create("Singleton - EventDispatcher");
    auto& bus = holder.AddComponent<EventDispatcher>();
    s_instance = Ref<EventDispatcher>(&bus);  // also when the scene is not live yet and Awake waits
    return bus;
}

void EventDispatcher::Awake() {
    EventDispatcher* live = s_instance.Get();
    if (live && live != this) {
        gameObject().Destroy();
        return;
    }
    s_instance = Ref<EventDispatcher>(this);
}

void EventDispatcher::OnDestroy() {
    if (s_instance.Get() == this) s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, BusListener callback) {
    auto& list = _listenersDict[static_cast<int>(eventID)];
    if (!list) list = std::make_shared<List>();
    list->push_back(Entry{nextSeq_++, std::move(callback)});
}

// Index of the first entry numbered above seq; the hint is where it usually is.
std::size_t EventDispatcher::FirstAfter(const List& list, std::uint64_t seq, std::size_t hint) {
    if (hint <= list.size() && (hint == list.size() || list[hint].seq > seq) &&
        (hint == 0 || list[hint - 1].seq <= seq))
        return hint;
    auto it = std::upper_bound(list.begin(), list.end(), seq,
                               [](std::uint64_t s, const Entry& e) { return s < e.seq; });
    return static_cast<std::size_t>(it - list.begin());
}

void EventDispatcher::PostEvent(EventID eventID, Component* sender, const BusParam& param) {
    auto it = _listenersDict.find(static_cast<int>(eventID));
    if (it == _listenersDict.end()) return;
    const std::shared_ptr<List> hold = it->second;  // no allocation: a reference count
    List& list = *hold;
    if (list.empty()) return;
    // The listeners there are now; those registered during this delivery wait for the next one.
    const std::uint64_t last = list.back().seq;
    const std::uint64_t epoch = tableEpoch_;
    std::uint64_t done = 0;  // number of the listener called last
    std::size_t i = 0;
    while (true) {
        if (tableEpoch_ != epoch) {
            // A listener cleared the table or dropped this id: the rest of this list no longer listens.
            auto live = _listenersDict.find(static_cast<int>(eventID));
            if (live == _listenersDict.end() || live->second != hold) break;
        }
        i = FirstAfter(list, done, i);
        if (i >= list.size() || list[i].seq > last) break;
        // A copy (no allocation): the listener may remove itself, or grow the list, as it runs.
        const Entry current = list[i];
        done = current.seq;
        bool failed = false;
        try {
            current.listener.Invoke(sender, param);
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            ++i;
            continue;
        }
        // The failing listener itself goes, wherever nested work has moved it (or nothing, if that
        // work removed it already).
        i = FirstAfter(list, done - 1, i);
        if (i < list.size() && list[i].seq == done) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (list.empty()) {
            auto again = _listenersDict.find(static_cast<int>(eventID));
            if (again != _listenersDict.end() && again->second == hold) {
                _listenersDict.erase(again);
                ++tableEpoch_;
            }
        }
    }
}

void EventDispatcher::RemoveListener(EventID eventID, const BusListener& callback) {
    auto it = _listenersDict.find(static_cast<int>(eventID));
    if (it == _listenersDict.end()) return;
    List& list = *it->second;
    for (auto l = list.begin(); l != list.end(); ++l) {
        if (l->listener == callback) {
            list.erase(l);
            if (list.empty()) {
                _listenersDict.erase(it);
                ++tableEpoch_;
            }
            return;
        }
    }
}

void EventDispatcher::RemoveRedundancies() {
    for (auto it = _listenersDict.begin(); it != _listenersDict.end();) {
        List& list = *it->second;
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i].listener.IsDead()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (list.empty()) {
            it = _listenersDict.erase(it);
            ++tableEpoch_;
        } else {
            ++it;
        }
    }
}

void EventDispatcher::ClearAllListener() {
    _listenersDict.clear();
    ++tableEpoch_;
}

std::size_t EventDispatcher::ListenerCount(EventID eventID) const {
    auto it = _listenersDict.find(static_cast<int>(eventID));
    return it == _listenersDict.end() ? 0 : it->second->size();
}

void EventDispatcherExtension::RegisterListener(Component*, EventID eventID, BusListener callback) {
    EventDispatcher::Instance().RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(Component* sender, EventID eventID, const BusParam& param) {
    EventDispatcher::Instance().PostEvent(eventID, sender, param);
}

void EventDispatcherExtension::PostEvent(Component* sender, EventID eventID) {
    EventDispatcher::Instance().PostEvent(eventID, sender, BusParam{});
}

}  // namespace oru::game
