// LinePen's repeating step: points are only ever added, so a new press goes on from the last one.
#include "game/screens/line_pen.h"

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/input.h"

namespace oru::game {

void LinePen::Start() {
    line->SetPositionCount(0);
    InvokeRepeating("LineUpdate", 1.0, 0.1);
}

void LinePen::LineUpdate() {
    const PointerState& pointer = Input::Pointer();
    if (!pointer.primaryHeld) return;
    Camera* camera = Camera::Main();
    if (!camera) throw MissingObjectError("there is no main camera");
    const Vec3 screen = camera->WorldToScreen({pointer.position.x, pointer.position.y, 0});
    Polyline& l = *line;
    const std::size_t n = l.positionCount() + 1;
    l.SetPositionCount(n);
    l.SetPosition(n - 1, {screen.x, screen.y});
}

const MethodTable& LinePen::Methods() const {
    static const auto table = MethodTable::Of<LinePen>({{"LineUpdate", &LinePen::LineUpdate}});
    return table;
}

}  // namespace oru::game
