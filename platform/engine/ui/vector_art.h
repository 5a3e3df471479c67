// Vector drawings as data: filled and stroked shapes in an object's rectangle, and polylines.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace oru {

// One shape; points are in a 0..1 box that the drawing maps onto its object's rectangle (keeping the
// aspect ratio of `VectorArt::box`), so a drawing scales with its slot and its preview.
struct VectorShape {
    enum class Kind { Polygon, Ellipse, RoundRect, Bezier, Line };
    Kind kind = Kind::Polygon;
    // Polygon: the outline (any simple polygon, concave allowed). Ellipse: centre, radii.
    // RoundRect: top-left, bottom-right, radius in points[2].x. Bezier: a closed chain of cubic
    // segments p0 c1 c2 p1 c1 c2 p2 ... (filled). Line: an open polyline (stroked).
    std::vector<Vec2> points;
    Color fill{0, 0, 0, 0};
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;  // in box units times the shorter side of the drawn rectangle
};

class VectorArt : public Cloneable<VectorArt, Component> {
  public:
    std::vector<VectorShape> shapes;
    Vec2 box{1, 1};  // aspect of the drawing: width, height
    std::string name;
};

// A line drawn through screen-space points (the pointer pen); the window draws it over the UI.
class Polyline : public Cloneable<Polyline, Component> {
  public:
    std::vector<Vec2> points;  // canvas pixels
    Color color{0.2f, 0.2f, 0.3f, 1};
    float width = 4;
    std::size_t positionCount() const { return points.size(); }
    void SetPositionCount(std::size_t n) { points.resize(n); }
    void SetPosition(std::size_t i, Vec2 p) {
        if (i < points.size()) points[i] = p;
    }
};

}  // namespace oru
