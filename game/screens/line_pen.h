// A pen that grows a polyline under the pointer while its primary button is held.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/vector_art.h"

namespace oru::game {

class LinePen : public Cloneable<LinePen> {
  public:
    Ref<Polyline> line;

    // Empties the line and calls LineUpdate 1 s later, then every 0.1 s for the life of the pen.
    void Start() override;
    // One more point, where the main camera projects the pointer (its screen position taken as a
    // world point at depth 0), while the primary button is held; nothing otherwise.
    void LineUpdate();

  protected:
    const MethodTable& Methods() const override;
};

}  // namespace oru::game
