// The object registry: slots with generations, so a lookup of a freed object answers null.
#include "platform/engine/object.h"

#include <vector>

namespace oru {
namespace {

// Gives each object an id at construction and turns ids back into pointers. Destruction empties
// the slot and queues it for reuse, and the next object there gets a higher generation. After {3,
// 1} is freed, slot 3 comes back as {3, 2}, so the old id resolves to null.
struct Slot {
    std::uint32_t generation = 0;
    Object* object = nullptr;
};

struct Registry {
    std::vector<Slot> slots{1};  // slot 0 stays unused, so a zero id is never live
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;

    ObjectId Add(Object* o) {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        auto& s = slots[slot];
        // Skips 0 when the counter wraps, since Resolve treats generation 0 as no object.
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.object = o;
        ++live;
        return {slot, s.generation};
    }
    void Remove(ObjectId id) {
        if (id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
        // The generation stays until the slot is reused; meanwhile the null pointer makes lookups
        // of the old id fail.
        slots[id.slot].object = nullptr;
        freeSlots.push_back(id.slot);
        --live;
    }
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() : id_(Reg().Add(this)) {}
Object::Object(const Object&) : id_(Reg().Add(this)) {}
Object::~Object() {
    Reg().Remove(id_);
}

bool Object::IsLive(ObjectId id) {
    return Resolve(id) != nullptr;
}

Object* Object::Resolve(ObjectId id) {
    auto& r = Reg();
    if (id.generation == 0 || id.slot >= r.slots.size()) return nullptr;
    const auto& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace oru
