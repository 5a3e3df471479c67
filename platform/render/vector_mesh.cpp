// Ear clipping and Bézier flattening.
#include "platform/render/vector_mesh.h"

#include <cmath>

namespace oru::render {
namespace {

// Twice the signed area of triangle o, a, b, with the same sign convention as SignedArea: o=(0,0),
// a=(1,0), b=(0,1) gives 1, swapping a and b gives -1, and three collinear points give 0.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Multiplying by sign, the winding of the whole ring, lets the same three tests serve both
// windings.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float sign) {
    // Inclusive of the edges, so a point sitting on a diagonal blocks it.
    return sign * Cross(a, b, p) >= 0 && sign * Cross(b, c, p) >= 0 && sign * Cross(c, a, p) >= 0;
}

bool Same(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 1e-7f && std::fabs(a.y - b.y) < 1e-7f;
}

}  // namespace

// Shoelace sum over the closed ring; the modulo joins the last point to the first. The unit square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1, the reverse order returns -1, and an empty
// list gives 0.
float SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a / 2);
}

// Returned indices refer to the polygon as passed in, not to the thinned ring, so they stay valid
// for the caller's own point list. Fewer than three usable points give an empty result.
std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<std::uint32_t> out;
    // Working ring of indices without repeated neighbours.
    std::vector<std::uint32_t> ring;
    ring.reserve(polygon.size());
    for (std::uint32_t i = 0; i < polygon.size(); ++i) {
        if (!std::isfinite(polygon[i].x) || !std::isfinite(polygon[i].y)) continue;
        if (!ring.empty() && Same(polygon[ring.back()], polygon[i])) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && Same(polygon[ring.front()], polygon[ring.back()])) ring.pop_back();
    if (ring.size() < 3) return out;
    std::vector<Vec2> pts;
    pts.reserve(ring.size());
    for (auto i : ring) pts.push_back(polygon[i]);
    // With the ring's winding folded in, a convex corner has a positive turn whichever way the
    // outline runs.
    const float sign = SignedArea(pts) >= 0 ? 1.0f : -1.0f;
    out.reserve((ring.size() - 2) * 3);

    // Counts corners rejected in a row since the last removal; at n every corner of the current
    // ring has been tried.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        const std::size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        const Vec2 a = polygon[ring[ip]], b = polygon[ring[i]], c = polygon[ring[in]];
        const float turn = sign * Cross(a, b, c);
        bool ear = false;
        if (turn > 0) {
            ear = true;
            for (std::size_t k = 0; k < n && ear; ++k) {
                if (k == ip || k == i || k == in) continue;
                const Vec2 p = polygon[ring[k]];
                // The inclusive test would let a point coinciding with a corner block the ear, as
                // happens where an outline touches itself.
                if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
                if (InTriangle(p, a, b, c, sign)) ear = false;
            }
        } else if (turn == 0) {
            // A collinear (or spike) vertex adds no area: drop it.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            if (i >= ring.size()) i = 0;
            guard = 0;
            continue;
        }
        if (ear || guard >= n) {
            // With no ear in a whole round the polygon is not simple: cut a corner anyway so the loop ends.
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            // After the erase, i already addresses the next vertex, so it only needs wrapping when
            // the last one went.
            if (i >= ring.size()) i = 0;
            // A removal changes the turns at both neighbours, so corners rejected earlier deserve
            // another round.
            guard = 0;
            continue;
        }
        i = (i + 1) % n;
        ++guard;
    }
    if (ring.size() == 3 && Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) != 0)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

// Six points with 16 steps make two segments and 33 points; the last one lands on p0 and is
// dropped, leaving 32. One or two points yield just the first.
std::vector<Vec2> FlattenBezierChain(const std::vector<Vec2>& p, int steps) {
    std::vector<Vec2> out;
    if (p.empty()) return out;
    if (steps < 1) steps = 1;
    const std::size_t n = p.size();
    // n = 3k + 1: the last point ends the chain; n = 3k: the last segment returns to p0.
    const std::size_t segments = n % 3 == 1 ? (n - 1) / 3 : n / 3;
    out.push_back(p[0]);
    for (std::size_t s = 0; s < segments; ++s) {
        const Vec2 p0 = p[3 * s], c1 = p[3 * s + 1], c2 = p[3 * s + 2];
        const Vec2 p1 = 3 * s + 3 < n ? p[3 * s + 3] : p[0];
        // Starts at 1 because the segment's start is already in out; at k == steps, t is exactly 1
        // and the end point is hit.
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps), u = 1 - t;
            const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            out.push_back({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p1.x,
                           b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p1.y});
        }
    }
    if (out.size() > 1 && Same(out.front(), out.back())) out.pop_back();
    return out;
}

ShapeMesh BuildShapeMesh(const VectorShape& shape) {
    ShapeMesh m;
    if (shape.kind == VectorShape::Kind::Polygon) {
        m.outline = shape.points;
    } else if (shape.kind == VectorShape::Kind::Bezier) {
        m.outline = FlattenBezierChain(shape.points, 16);
    } else {
        return m;
    }
    m.triangles = Triangulate(m.outline);
    return m;
}

// Covers just the kind and the points, which are all BuildShapeMesh reads. It works on raw float
// bytes, so 0.0 and -0.0 hash differently.
std::uint64_t ShapeHash(const VectorShape& shape) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const int kind = static_cast<int>(shape.kind);
    mix(&kind, sizeof kind);
    for (const Vec2& v : shape.points) {
        mix(&v.x, sizeof v.x);
        mix(&v.y, sizeof v.y);
    }
    return h;
}

}  // namespace oru::render
