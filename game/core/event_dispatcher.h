// The scene's event bus: listeners per EventID, delivered at once, in order, on the poster's stack.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/bus_listener.h"
#include "game/core/event_id.h"
#include "platform/engine/component.h"

namespace oru::game {

class EventDispatcher : public Behaviour {
  public:
    // The live bus of the current scene; made (on an object "Singleton - EventDispatcher" of the active
    // scene) when there is none.
    static EventDispatcher& Instance();
    // The live bus, or null; never makes one (for tests and tools).
    static EventDispatcher* Existing();

    void RegisterListener(EventID eventID, BusListener callback);
    void PostEvent(EventID eventID, Component* sender, const BusParam& param = {});
    void RemoveListener(EventID eventID, const BusListener& callback);
    void RemoveRedundancies();
    void ClearAllListener();

    std::size_t ListenerCount(EventID eventID) const;
    bool HasEntry(EventID eventID) const { return _listenersDict.count(static_cast<int>(eventID)) != 0; }

    void Awake() override;
    void OnDestroy() override;

  private:
    // Each registration is numbered, so a delivery knows every listener it walks by its number: what
    // a nested post or a removal does to the list cannot make it call one twice, skip one, or drop the
    // wrong one when a listener fails. Numbers only grow along a list (it is appended to and erased from).
    struct Entry {
        std::uint64_t seq;
        BusListener listener;
    };
    using List = std::vector<Entry>;
    static std::size_t FirstAfter(const List& list, std::uint64_t seq, std::size_t hint);
    // Lists are shared with the deliveries that walk them, so a list emptied (and its entry removed)
    // by a nested post is not freed under the walk.
    std::unordered_map<int, std::shared_ptr<List>> _listenersDict;
    std::uint64_t tableEpoch_ = 0;  // moves whenever an entry leaves the table
    std::uint64_t nextSeq_ = 1;
};

// The two entry points every component uses: the sender first, the id second.
struct EventDispatcherExtension {
    static void RegisterListener(Component* sender, EventID eventID, BusListener callback);
    static void PostEvent(Component* sender, EventID eventID, const BusParam& param);
    static void PostEvent(Component* sender, EventID eventID);
};

// How a component listens: `Listen(this, EventID::X, &T::Method)` registers the member on the scene's
// bus; the member pointer is the listener's key, so no key variables are needed.
template <class T, class M>
void Listen(T* self, EventID eventID, M method) {
    EventDispatcherExtension::RegisterListener(self, eventID, BusListener::Member(self, method));
}

}  // namespace oru::game
