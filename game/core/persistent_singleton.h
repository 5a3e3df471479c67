// The creation rule of the persistent singletons: the first live one is the instance, a later one
// destroys its own object; both mark their object to survive scene loads.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace oru::game {

template <class T>
void ClaimPersistentInstance(Ref<T>& instance, T& self) {
    T* live = instance.Get();
    if (!live) {
        instance = Ref<T>(&self);
    } else if (live != &self) {
        self.gameObject().Destroy();
    }
    self.gameObject().KeepAcrossLoads();
}

}  // namespace oru::game
