// Vector shapes turned into triangles: curves flattened, any simple polygon (concave too) ear-clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/types.h"
#include "platform/engine/ui/vector_art.h"

namespace oru::render {

// Triangles over a polygon's points, as index triples. Either winding; repeated and collinear points
// are fine. A polygon that is not simple (crossing edges) still gives triangles, never a hang.
std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& polygon);

// The outline of a closed chain of cubic segments p0 c1 c2 p1 c1 c2 p2 ...; a chain whose point count
// leaves the last segment open ends it at p0.
std::vector<Vec2> FlattenBezierChain(const std::vector<Vec2>& points, int stepsPerSegment);

// Signed area (positive for clockwise in y-down coordinates).
float SignedArea(const std::vector<Vec2>& polygon);

// A filled shape in the drawing's 0..1 box: its outline and the triangles that fill it.
struct ShapeMesh {
    std::vector<Vec2> outline;
    std::vector<std::uint32_t> triangles;
};

// The fill mesh of a Polygon or Bezier shape (other kinds have none).
ShapeMesh BuildShapeMesh(const VectorShape& shape);

// A hash of what a shape's mesh depends on, to notice edits of a drawing between frames.
std::uint64_t ShapeHash(const VectorShape& shape);

}  // namespace oru::render
