// The shared pointer state.
#include "platform/engine/ui/input.h"

namespace oru {
namespace {
PointerState g_pointer;
}
const PointerState& Input::Pointer() {
    return g_pointer;
}
void Input::SetPointer(const PointerState& state) {
    g_pointer = state;
}
}  // namespace oru
