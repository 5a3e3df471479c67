// Reading the wardrobe's drawings (JSON, one file per category and one for the body) and framing them.
#include "game/scenes/wardrobe_art.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

using nlohmann::json;

// Turns JSON drawings into lists of vector shapes and writes down each defect it meets as a line
// of text. A load goes from category to path to text to root object and box, and then through the
// shape lists one shape at a time. The parsers share one Problems object that appends to the
// caller's vector, which the load functions log at the end. Bounds and cropping work on the parsed
// shapes afterwards, and rely on the same rule as the parser for which points are positions. The
// names below are indexed by the numeric value of TypeItem, so their order must follow that enum.
constexpr std::array<std::string_view, kTypeItemCount> kFileNames = {
    "hair", "eye", "top", "bottom", "underwear", "socks", "shoes", "background"};
// Points may sit this far outside the box (rounding in the data), no further: nothing is clipped.
constexpr float kSlack = 1e-3f;

// Problems of one file, each line prefixed with the file and the place in it.
class Problems {
  public:
    // Keeps a view and a reference, not copies: the source name and the error vector must both
    // outlive this object.
    Problems(std::string_view source, std::vector<std::string>& out) : source_(source), out_(out) {}
    // With source "wardrobe/hair" and where "variants[2].shapes[0]" the line starts: Wardrobe art
    // "wardrobe/hair" at variants[2].shapes[0]. An empty where means the document as a whole and
    // drops the " at " part.
    void Add(std::string_view where, std::string_view what) {
        out_.push_back(
            fmt::format("Wardrobe art \"{}\"{}{}: {}", source_, where.empty() ? "" : " at ", where, what));
    }

  private:
    std::string_view source_;
    std::vector<std::string>& out_;
};

// The value 0 to 15 of a digit in either letter case, or -1, which ParseColor takes as a reason to
// refuse the whole colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", "#rrggbbaa" or "none".
std::optional<Color> ParseColor(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    // "none" is stored as zero alpha, which is how ParseShape later recognises that nothing is
    // painted.
    if (s == "none") return Color{0, 0, 0, 0};
    // The loop below indexes pairs without further checks, so only "#" plus three or four full
    // pairs may pass.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Alpha starts at 1, so a six-digit colour is opaque.
    std::array<float, 4> channel{0, 0, 0, 1};
    // Pair i sits at characters 1+2i and 2+2i. In "#ff8000" the second pair is "80", so 8 * 16 + 0
    // = 128 and the green channel becomes 128 / 255, about 0.5.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::optional<VectorShape::Kind> ParseKind(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "polygon") return VectorShape::Kind::Polygon;
    if (s == "ellipse") return VectorShape::Kind::Ellipse;
    if (s == "roundrect") return VectorShape::Kind::RoundRect;
    if (s == "bezier") return VectorShape::Kind::Bezier;
    if (s == "line") return VectorShape::Kind::Line;
    return std::nullopt;
}

// What a kind needs of its points: a count test and whether each point is a position in the box
// (an ellipse's second point is its radii, a round rectangle's third its corner radius).
std::string_view CountProblem(VectorShape::Kind kind, std::size_t n) {
    // An empty answer means the count is fine. There is no default case, so the last return is
    // reached only by a value outside the enum.
    switch (kind) {
        case VectorShape::Kind::Polygon:
            return n >= 3 ? "" : "a polygon needs at least 3 points";
        case VectorShape::Kind::Ellipse:
            return n == 2 ? "" : "an ellipse needs its centre and its radii";
        case VectorShape::Kind::RoundRect:
            // The third point may be left out.
            return n == 2 || n == 3 ? "" : "a roundrect needs 2 corners and a radius";
        case VectorShape::Kind::Bezier:
            // Groups of three may end with one more anchor: 4 and 7 points have that last anchor,
            // 6 is two whole groups. With 5 the second group lacks a control point, so a remainder
            // of 2 is refused.
            return n >= 4 && n % 3 != 2 ? ""
                                        : "a bezier needs 3 points (anchor, control, control) per segment";
        case VectorShape::Kind::Line:
            return n >= 2 ? "" : "a line needs at least 2 points";
    }
    return "unknown kind";
}

// Crop uses this too: positions are shifted and scaled there, sizes only scaled. A new kind whose
// points include sizes needs a case here.
bool IsPosition(VectorShape::Kind kind, std::size_t i) {
    if (kind == VectorShape::Kind::Ellipse) return i == 0;
    if (kind == VectorShape::Kind::RoundRect) return i < 2;
    return true;
}

// Stops at the first problem, so a shape adds at most one line, and an empty result has already
// been reported.
std::optional<VectorShape> ParseShape(const json& j, const std::string& where, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(where, "a shape must be an object");
        return std::nullopt;
    }
    VectorShape shape;
    auto kind = j.contains("kind") ? ParseKind(j["kind"]) : std::nullopt;
    if (!kind) {
        problems.Add(where, "\"kind\" must be one of polygon, ellipse, roundrect, bezier, line");
        return std::nullopt;
    }
    // Set before the points are read, because IsPosition depends on it.
    shape.kind = *kind;
    // The lookup on a const object is undefined for an absent key, so contains must come first
    // here and for the fields below.
    if (!j.contains("points") || !j["points"].is_array()) {
        problems.Add(where, "\"points\" must be an array of [x, y] pairs");
        return std::nullopt;
    }
    const json& points = j["points"];
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            problems.Add(where, fmt::format("point {} is not an [x, y] pair of numbers", i));
            return std::nullopt;
        }
        const float x = p[0].get<float>(), y = p[1].get<float>();
        // JSON cannot spell infinity, but a number such as 1e39 is too large for a float. Sizes
        // have no upper limit below, so this is their only guard against it.
        const bool finite = std::isfinite(x) && std::isfinite(y);
        const bool inBox = x >= -kSlack && x <= 1 + kSlack && y >= -kSlack && y <= 1 + kSlack;
        // A position at 1.0005 passes thanks to the slack and one at 1.2 does not. A radius of 1.2
        // passes, since sizes only have to be non-negative, without slack.
        if (!finite || (IsPosition(shape.kind, i) && !inBox) ||
            (!IsPosition(shape.kind, i) && (x < 0 || y < 0))) {
            problems.Add(where, fmt::format("point {} [{}, {}] lies outside the 0..1 box", i, x, y));
            return std::nullopt;
        }
        shape.points.push_back({x, y});
    }
    if (auto bad = CountProblem(shape.kind, shape.points.size()); !bad.empty()) {
        problems.Add(where, bad);
        return std::nullopt;
    }
    // An absent field keeps the default of VectorShape. The target is picked by the first letter,
    // so a third field name would end up in the stroke.
    for (const char* field : {"fill", "stroke"}) {
        if (!j.contains(field)) continue;
        auto c = ParseColor(j[field]);
        if (!c) {
            problems.Add(where, fmt::format("\"{}\" must be \"#rrggbb\", \"#rrggbbaa\" or \"none\"", field));
            return std::nullopt;
        }
        (field[0] == 'f' ? shape.fill : shape.stroke) = *c;
    }
    if (j.contains("width")) {
        if (!j["width"].is_number() || !std::isfinite(j["width"].get<float>()) ||
            j["width"].get<float>() < 0) {
            problems.Add(where, "\"width\" must be a number of at least 0");
            return std::nullopt;
        }
        shape.strokeWidth = j["width"].get<float>();
    }
    // A stroke counts only with both alpha and width: fill "none" with a black stroke of width 0
    // is refused. This must follow all three fields, since it judges their final values.
    if (shape.fill.a <= 0 && (shape.stroke.a <= 0 || shape.strokeWidth <= 0)) {
        problems.Add(where, "the shape has neither a fill nor a stroke");
        return std::nullopt;
    }
    return shape;
}

std::vector<VectorShape> ParseShapes(const json& parent, std::string_view field, const std::string& where,
                                     Problems& problems, bool required) {
    std::vector<VectorShape> out;
    if (!parent.contains(field)) {
        // An absent optional list, such as "back", is no problem and gives an empty result.
        if (required) problems.Add(where, fmt::format("\"{}\" is missing", field));
        return out;
    }
    const json& list = parent[std::string(field)];
    if (!list.is_array()) {
        problems.Add(where, fmt::format("\"{}\" must be an array of shapes", field));
        return out;
    }
    // Gives "variants[2].shapes" inside a variant and plain "figure" at the root. The index added
    // below is the place in the file, which can differ from the place in the result once a shape
    // was dropped.
    const std::string prefix = where.empty() ? std::string(field) : where + "." + std::string(field);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto s = ParseShape(list[i], fmt::format("{}[{}]", prefix, i), problems))
            out.push_back(std::move(*s));
    return out;
}

// The document's root object and its box; none (with the problem noted) when either is unusable.
std::optional<std::pair<json, Vec2>> ParseRoot(std::string_view text, Problems& problems) {
    json root;
    // Malformed text ends here as an error line, so the exception does not reach the scene code.
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        problems.Add("", fmt::format("not JSON ({})", e.what()));
        return std::nullopt;
    }
    if (!root.is_object()) {
        problems.Add("", "the document must be an object");
        return std::nullopt;
    }
    const json* box = root.contains("box") ? &root["box"] : nullptr;
    // The order matters: type and size are tested before the numbers are read. Writing the test as
    // not above 0 would also refuse a NaN.
    if (!box || !box->is_array() || box->size() != 2 || !(*box)[0].is_number() || !(*box)[1].is_number() ||
        !((*box)[0].get<float>() > 0) || !((*box)[1].get<float>() > 0) ||
        !std::isfinite((*box)[0].get<float>()) || !std::isfinite((*box)[1].get<float>())) {
        problems.Add("", "\"box\" must be [width, height], both above 0");
        return std::nullopt;
    }
    // Copied out before the move, because box points into root.
    const Vec2 aspect{(*box)[0].get<float>(), (*box)[1].get<float>()};
    return std::make_pair(std::move(root), aspect);
}

void LogAll(const std::vector<std::string>& errors) {
    for (const auto& e : errors) Log::Error(e);
}

// Callers must look at errors, not at the text, to see a failure: an empty resource also gives
// empty text, and should reach the parser to be reported as not JSON.
std::string LoadText(std::string_view path, std::vector<std::string>& errors) {
    auto res = Engine::Current().Res().LoadText(path);
    if (!res) {
        errors.push_back(fmt::format("Wardrobe art \"{}\": the resource is missing or unreadable", path));
        return {};
    }
    return std::move(res->text);
}

}  // namespace

std::string WardrobeResourcePath(TypeItem type) {
    const int v = static_cast<int>(type);
    // Guards the array index; the empty path tells LoadWardrobeSlot that the category has no
    // drawings.
    if (v < 0 || v >= kTypeItemCount) return {};
    return "wardrobe/" + std::string(kFileNames[static_cast<std::size_t>(v)]);
}

WardrobeSlotArt ParseWardrobeSlot(std::string_view text, std::string_view source,
                                  std::vector<std::string>& errors) {
    Problems problems(source, errors);
    WardrobeSlotArt art;
    auto root = ParseRoot(text, problems);
    // The result then keeps its default 1 by 1 box and has no variants, which BuildSlot can
    // handle.
    if (!root) return art;
    art.box = root->second;
    const json& doc = root->first;
    if (!doc.contains("variants") || !doc["variants"].is_array()) {
        problems.Add("", "\"variants\" must be an array");
        return art;
    }
    const json& variants = doc["variants"];
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::string where = fmt::format("variants[{}]", i);
        const json& v = variants[i];
        if (!v.is_object()) {
            problems.Add(where, "a variant must be an object");
            continue;
        }
        WardrobeVariantArt variant;
        // The name is optional, and one that is not a string is ignored without an error line.
        if (v.contains("name") && v["name"].is_string()) variant.name = v["name"].get<std::string>();
        variant.shapes = ParseShapes(v, "shapes", where, problems, true);
        variant.back = ParseShapes(v, "back", where, problems, false);
        // One of the two lists is enough, so a variant with only a back part is kept.
        if (variant.shapes.empty() && variant.back.empty()) {
            problems.Add(where, "the variant draws nothing and is left out");
            continue;
        }
        // Dropping a variant moves the later ones up: if variants[1] fails, variants[2] gets index
        // 1. The character's slots are built in this order and the saved choice is an index into
        // it.
        art.variants.push_back(std::move(variant));
    }
    return art;
}

WardrobeBodyArt ParseWardrobeBody(std::string_view text, std::string_view source,
                                  std::vector<std::string>& errors) {
    Problems problems(source, errors);
    WardrobeBodyArt body;
    auto root = ParseRoot(text, problems);
    if (!root) return body;
    body.box = root->second;
    // The two lists are independent: if one is missing or broken, the other is still returned.
    body.figure = ParseShapes(root->first, "figure", "", problems, true);
    body.head = ParseShapes(root->first, "head", "", problems, true);
    return body;
}

WardrobeSlotArt LoadWardrobeSlot(TypeItem type) {
    std::vector<std::string> errors;
    const std::string path = WardrobeResourcePath(type);
    WardrobeSlotArt art;
    if (path.empty()) {
        // The errors are gathered first and logged together below, and the caller gets an art
        // object in every case.
        errors.push_back(fmt::format("Wardrobe art: no drawings for category {}", static_cast<int>(type)));
    } else if (std::string text = LoadText(path, errors); errors.empty()) {
        art = ParseWardrobeSlot(text, path, errors);
    }
    LogAll(errors);
    return art;
}

WardrobeBodyArt LoadWardrobeBody() {
    std::vector<std::string> errors;
    WardrobeBodyArt body;
    if (std::string text = LoadText(kWardrobeBodyPath, errors); errors.empty())
        body = ParseWardrobeBody(text, kWardrobeBodyPath, errors);
    LogAll(errors);
    return body;
}

// Stroke widths are not counted, so a thick outline can reach past the result; PreviewOf adds a
// margin of its own.
std::optional<Rect> BoundsOf(const std::vector<VectorShape>& shapes) {
    // The limits start inside out, so the first point sets all four. If they are still inside out
    // at the end, no point was added.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const VectorShape& s : shapes) {
        // The second point is a size: centre (0.5, 0.5) with radii (0.2, 0.1) covers (0.3, 0.4) to
        // (0.7, 0.6).
        if (s.kind == VectorShape::Kind::Ellipse && s.points.size() >= 2) {
            const Vec2 c = s.points[0], r = s.points[1];
            add(c.x - r.x, c.y - r.y);
            add(c.x + r.x, c.y + r.y);
            continue;
        }
        // The third point of a round rectangle is its radius, and counting it as a position would
        // stretch the bounds towards it.
        const std::size_t n = s.kind == VectorShape::Kind::RoundRect
                                  ? std::min<std::size_t>(2, s.points.size())
                                  : s.points.size();
        // Bezier control points bound their curve, so the box may be a little generous, never short.
        for (std::size_t i = 0; i < n; ++i) add(s.points[i].x, s.points[i].y);
    }
    // A single point passes this test and gives a rectangle of zero size, not none.
    if (x0 > x1 || y0 > y1) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

VectorDrawing Crop(const VectorDrawing& drawing, Rect crop) {
    VectorDrawing out;
    // The floor keeps an empty crop from dividing by zero.
    const float cw = std::max(crop.w, 1e-4f), ch = std::max(crop.h, 1e-4f);
    // The new box keeps the crop's true proportions: half the width and a quarter of the height of
    // a 1 by 2 box give 0.5 by 0.5. The shorter side falls from 1 to 0.5, so widthScale is 2 and a
    // stroke of 0.05 becomes 0.1.
    out.box = {drawing.box.x * cw, drawing.box.y * ch};
    // Stroke widths and corner radii are fractions of the shorter side of the box: keep their size.
    const float widthScale = std::min(drawing.box.x, drawing.box.y) / std::min(out.box.x, out.box.y);
    out.shapes.reserve(drawing.shapes.size());
    // Each shape is taken by value, so the source drawing stays as it was. Nothing is cut off:
    // points outside the crop simply land outside 0..1.
    for (VectorShape s : drawing.shapes) {
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            Vec2& p = s.points[i];
            // With crop.x 0.5 and width 0.5, a position at 0.6 moves to 0.2. An ellipse's radius
            // of 0.1 becomes 0.2, with no shift. A corner radius sits in x alone and follows the
            // stroke scale.
            if (IsPosition(s.kind, i)) {
                p = {(p.x - crop.x) / cw, (p.y - crop.y) / ch};
            } else if (s.kind == VectorShape::Kind::Ellipse) {
                p = {p.x / cw, p.y / ch};
            } else {
                p.x *= widthScale;
            }
        }
        s.strokeWidth *= widthScale;
        out.shapes.push_back(std::move(s));
    }
    return out;
}

}  // namespace oru::game
