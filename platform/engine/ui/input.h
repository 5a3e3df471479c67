// Pointer state as the window saw it at the start of the frame, for behaviours that poll it.
#pragma once

#include "platform/engine/types.h"

namespace oru {

struct PointerState {
    Vec2 position;  // canvas pixels
    bool primaryHeld = false;
};

class Input {
  public:
    static const PointerState& Pointer();
    static void SetPointer(const PointerState& state);
};

}  // namespace oru
