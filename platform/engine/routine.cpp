// Routine resumption and the awaitables' hand-off of their wait to the engine.
#include "platform/engine/routine.h"

#include "platform/engine/engine.h"

namespace oru {

void Routine::Resume() {
    if (Done()) return;
    // The wrapper may move while the routine runs (its owner's list can grow): keep the handle here.
    Handle h = handle_;
    h.promise().wait = {};
    h.resume();
    if (auto error = std::exchange(h.promise().error, nullptr)) std::rethrow_exception(error);
}

bool Routine::Ready(std::uint64_t frame, double now) const {
    if (Done()) return false;
    const auto& w = handle_.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return frame > w.frame;
        case RoutineWait::Kind::Seconds:
            return now >= w.until;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = Engine::Current().FrameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Seconds;
    w.until = Engine::Current().Time() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Until;
    w.condition = condition;
}

}  // namespace oru
