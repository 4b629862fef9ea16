/*
 * Turns an image's settings into triangles and answers whether the pointer hits them. PopulateMesh
 * first builds a base mesh from a shape, a nine-part sliced picture or a plain quad, and for the
 * Filled type then clips it to the filled part. AlphaAt calls PopulateMesh again and searches the
 * triangles, so hit testing follows the geometry that is drawn. RawImage is the simpler case, a
 * single quad showing a chosen part of its texture.
 */
#include "engine/ui/Image.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Each number must equal the value of the enumerator its name stands for. The same holds for the
// two tables below.
constexpr EnumEntry TYPE_NAMES[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
constexpr EnumEntry METHOD_NAMES[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
constexpr EnumEntry SHAPE_NAMES[] = {
    {"None", 0},    {"RoundedRect", 1}, {"Circle", 2}, {"Ring", 3},   {"Triangle", 4},
    {"Arrow", 5},   {"Check", 6},       {"Cross", 7},  {"Plus", 8},   {"Minus", 9},
    {"Play", 10},   {"Pause", 11},      {"Star", 12},  {"Heart", 13}, {"Crosshair", 14},
    {"Shield", 15}, {"Sword", 16},      {"Bolt", 17},
};

// Each segment covers 7.5 degrees.
constexpr int CIRCLE_SEGMENTS = 48;
constexpr float PI = std::numbers::pi_v<float>;

// Builds shapes in a unit square mapped onto the rectangle; uvs follow the rectangle.
struct ShapeBuilder {
    // Held by reference, so every piece is added to the caller's mesh.
    UiMesh& mesh;
    UiRect r;

    // Derives the uv from the position: in a rectangle at x 10 and 200 wide, a point at x 60 gets
    // u 0.25. The lower limit on the size avoids dividing by zero.
    UiMeshVertex At(glm::vec2 p) const {
        return {p,
                {(p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f)}};
    }
    // Maps unit coordinates to the rectangle, with (0, 0) at its low corner. Shapes given this way
    // stretch with the rectangle.
    glm::vec2 Unit(float u, float v) const { return {r.x + u * r.width, r.y + v * r.height}; }
    // The points must outline a convex polygon in order, so concave shapes have to be split into
    // several calls.
    void Polygon(const std::vector<glm::vec2>& points) {
        std::vector<UiMeshVertex> vs;
        for (glm::vec2 p : points) {
            vs.push_back(At(p));
        }
        mesh.AddConvex(vs);
    }
    void Ellipse(glm::vec2 c, glm::vec2 radius) {
        std::vector<glm::vec2> points;
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const float a = 2.0f * PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            points.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * radius);
        }
        Polygon(points);
    }
    // A thick segment between two points.
    void Line(glm::vec2 a, glm::vec2 b, float width) {
        // Both ends and the width are in the rectangle's units, not unit coordinates, so strokes
        // keep their thickness when the shape stretches. For a line from (0, 0) to (10, 0) of
        // width 4, n is (0, 2) and the quad runs from y -2 to y 2. Points that coincide give no
        // direction, so nothing is drawn.
        glm::vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-6f) {
            return;
        }
        d /= len;
        const glm::vec2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
        Polygon({a - n, b - n, b + n, a + n});
    }
    void Rect(float u0, float v0, float u1, float v1) {
        Polygon({Unit(u0, v0), Unit(u1, v0), Unit(u1, v1), Unit(u0, v1)});
    }
};

} // namespace

// The argument only selects the overload by its type; its value is ignored. The span refers to a
// constant table that lives as long as the program.
std::span<const EnumEntry> EnumNames(ImageType) {
    return TYPE_NAMES;
}
std::span<const EnumEntry> EnumNames(FillMethod) {
    return METHOD_NAMES;
}
std::span<const EnumEntry> EnumNames(ImageShape) {
    return SHAPE_NAMES;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// A shape takes precedence over a sprite: it is drawn untextured even when a sprite is set.
UiTextureKind Image::textureKind() const {
    return _sprite.empty() || _shape != ImageShape::None ? UiTextureKind::None
                                                         : UiTextureKind::Sprite;
}

void Image::PopulateShape(UiMesh& mesh, const UiRect& r) const {
    ShapeBuilder b{mesh, r};
    const glm::vec2 c = r.center();
    const float side = std::min(r.width, r.height);
    // A stroke is at most half the short side: a thickness of 30 in a 100 by 40 rectangle becomes
    // 20.
    const float stroke = std::min(_thickness, side * 0.5f);
    switch (_shape) {
    case ImageShape::None:
        break;
    case ImageShape::RoundedRect: {
        // In a 100 by 40 rectangle a radius of 30 is cut to 20, which turns the short ends into
        // half circles. Without the limit the corner arcs would overlap.
        const float radius = std::clamp(_cornerRadius, 0.0f, side * 0.5f);
        std::vector<glm::vec2> points;
        // The centres run counterclockwise from the low right corner, matching the angles below:
        // corner 0 sweeps -90 to 0 degrees, corner 1 sweeps 0 to 90, and so on. Changing one order
        // without the other would break the outline.
        const glm::vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                                      {r.x + r.width - radius, r.y + r.height - radius},
                                      {r.x + radius, r.y + r.height - radius},
                                      {r.x + radius, r.y + radius}};
        constexpr int STEPS = 8;
        for (int corner = 0; corner < 4; ++corner) {
            // Both ends of each arc are included, giving 9 points a corner; the straight sides are
            // the gaps between one arc's last point and the next one's first.
            for (int i = 0; i <= STEPS; ++i) {
                const float a =
                    (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / STEPS) * PI * 0.5f;
                points.push_back(centres[corner] + glm::vec2(std::cos(a), std::sin(a)) * radius);
            }
        }
        b.Polygon(points);
        break;
    }
    case ImageShape::Circle:
        b.Ellipse(c, r.size() * 0.5f);
        break;
    case ImageShape::Ring: {
        const glm::vec2 outer = r.size() * 0.5f;
        // The hole makes a ring concave, so it is built from 48 separate quads between the inner
        // and outer ellipse. The inner radius is kept from going negative.
        const glm::vec2 inner = glm::max(outer - glm::vec2(stroke), glm::vec2(0.0f));
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const float a0 = 2.0f * PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            const float a1 = 2.0f * PI * static_cast<float>(i + 1) / CIRCLE_SEGMENTS;
            const glm::vec2 d0(std::cos(a0), std::sin(a0));
            const glm::vec2 d1(std::cos(a1), std::sin(a1));
            b.Polygon({c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner});
        }
        break;
    }
    case ImageShape::Triangle:
        b.Polygon({b.Unit(0, 0), b.Unit(1, 0), b.Unit(0.5f, 1)});
        break;
    case ImageShape::Arrow:
        b.Rect(0.0f, 0.35f, 0.55f, 0.65f);
        b.Polygon({b.Unit(0.55f, 0.0f), b.Unit(1.0f, 0.5f), b.Unit(0.55f, 1.0f)});
        break;
    case ImageShape::Check:
        b.Line(b.Unit(0.12f, 0.52f), b.Unit(0.4f, 0.22f), stroke);
        // Starts slightly left of where the first stroke ends, so that the two overlap at the
        // corner.
        b.Line(b.Unit(0.36f, 0.22f), b.Unit(0.9f, 0.8f), stroke);
        break;
    case ImageShape::Cross:
        b.Line(b.Unit(0.15f, 0.15f), b.Unit(0.85f, 0.85f), stroke);
        b.Line(b.Unit(0.15f, 0.85f), b.Unit(0.85f, 0.15f), stroke);
        break;
    case ImageShape::Plus:
        b.Line(b.Unit(0.1f, 0.5f), b.Unit(0.9f, 0.5f), stroke);
        b.Line(b.Unit(0.5f, 0.1f), b.Unit(0.5f, 0.9f), stroke);
        break;
    case ImageShape::Minus:
        b.Line(b.Unit(0.1f, 0.5f), b.Unit(0.9f, 0.5f), stroke);
        break;
    case ImageShape::Play:
        b.Polygon({b.Unit(0.2f, 0.1f), b.Unit(0.9f, 0.5f), b.Unit(0.2f, 0.9f)});
        break;
    case ImageShape::Pause:
        b.Rect(0.2f, 0.1f, 0.4f, 0.9f);
        b.Rect(0.6f, 0.1f, 0.8f, 0.9f);
        break;
    case ImageShape::Star: {
        // Ten triangles fan out from the centre, because a star is concave. Points lie 36 degrees
        // apart starting at the top; even ones are tips at radius 0.5 and odd ones are notches at
        // 0.2. Point 10 falls on point 0 again and closes the star.
        for (int i = 0; i < 10; ++i) {
            const auto point = [&](int k) {
                const float a = PI * 0.5f + static_cast<float>(k) * PI / 5.0f;
                const float radius = k % 2 == 0 ? 0.5f : 0.2f;
                return b.Unit(0.5f + std::cos(a) * radius, 0.5f + std::sin(a) * radius);
            };
            b.Polygon({b.Unit(0.5f, 0.5f), point(i), point(i + 1)});
        }
        break;
    }
    case ImageShape::Heart:
        // Two ellipses form the lobes, reaching u 0.52 and 0.48 so that they overlap in the
        // middle, and a convex four-cornered piece fills the body down to the tip.
        b.Ellipse(b.Unit(0.28f, 0.68f), r.size() * 0.24f);
        b.Ellipse(b.Unit(0.72f, 0.68f), r.size() * 0.24f);
        b.Polygon(
            {b.Unit(0.06f, 0.6f), b.Unit(0.5f, 0.05f), b.Unit(0.94f, 0.6f), b.Unit(0.5f, 0.8f)});
        break;
    case ImageShape::Crosshair: {
        // The ticks cross the ring and stop short of the centre, where the dot stands free.
        const glm::vec2 outer = r.size() * 0.36f;
        const glm::vec2 inner = glm::max(outer - glm::vec2(stroke * 0.6f), glm::vec2(0.0f));
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const float a0 = 2.0f * PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            const float a1 = 2.0f * PI * static_cast<float>(i + 1) / CIRCLE_SEGMENTS;
            const glm::vec2 d0(std::cos(a0), std::sin(a0));
            const glm::vec2 d1(std::cos(a1), std::sin(a1));
            b.Polygon({c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner});
        }
        // In unit terms a tick runs from 0.48 to 0.2 away from the centre, the ring's outer edge
        // is at 0.36 and the dot ends at 0.07.
        b.Line(b.Unit(0.5f, 0.02f), b.Unit(0.5f, 0.3f), stroke * 0.6f);
        b.Line(b.Unit(0.5f, 0.7f), b.Unit(0.5f, 0.98f), stroke * 0.6f);
        b.Line(b.Unit(0.02f, 0.5f), b.Unit(0.3f, 0.5f), stroke * 0.6f);
        b.Line(b.Unit(0.7f, 0.5f), b.Unit(0.98f, 0.5f), stroke * 0.6f);
        b.Ellipse(c, r.size() * 0.07f);
        break;
    }
    case ImageShape::Shield:
        b.Polygon({b.Unit(0.12f, 0.88f), b.Unit(0.14f, 0.5f), b.Unit(0.25f, 0.25f),
                   b.Unit(0.5f, 0.03f), b.Unit(0.75f, 0.25f), b.Unit(0.86f, 0.5f),
                   b.Unit(0.88f, 0.88f), b.Unit(0.5f, 0.97f)});
        break;
    case ImageShape::Sword:
        b.Rect(0.44f, 0.34f, 0.56f, 0.84f);                                           // blade
        b.Polygon({b.Unit(0.44f, 0.84f), b.Unit(0.56f, 0.84f), b.Unit(0.5f, 0.98f)}); // tip
        b.Rect(0.24f, 0.27f, 0.76f, 0.34f);                                           // guard
        b.Rect(0.46f, 0.1f, 0.54f, 0.27f);                                            // grip
        b.Ellipse(b.Unit(0.5f, 0.08f), r.size() * 0.06f);                             // pommel
        break;
    case ImageShape::Bolt:
        // Two triangles that overlap across the middle make the zigzag.
        b.Polygon({b.Unit(0.66f, 0.98f), b.Unit(0.2f, 0.42f), b.Unit(0.62f, 0.42f)});
        b.Polygon({b.Unit(0.38f, 0.58f), b.Unit(0.8f, 0.58f), b.Unit(0.34f, 0.02f)});
        break;
    }
}

// Adds no triangles for an empty rectangle or an empty fill. Otherwise the result replaces what
// the mesh held, so callers should pass an empty one.
void Image::PopulateMesh(UiMesh& mesh) const {
    const UiRect r = rectTransform().rect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    // Built apart from the output so that a fill can clip it, whether it is a shape or a picture.
    // A shape takes precedence over slicing.
    UiMesh base;
    if (_shape != ImageShape::None) {
        PopulateShape(base, r);
    } else if (_type == ImageType::Sliced) {
        // x and z are the borders at the low and high x sides, y and w those at the low and high y
        // sides.
        glm::vec4 border = _sliceBorder;
        // Borders wider than the rectangle shrink together, as a button narrower than its
        // picture's corners still shows both ends.
        const float sx = border.x + border.z > r.width ? r.width / (border.x + border.z) : 1.0f;
        const float sy = border.y + border.w > r.height ? r.height / (border.y + border.w) : 1.0f;
        // Borders of 20 and 20 in a width of 30 give a factor of 0.75, so each becomes 15 and
        // nothing is left for the middle column.
        border.x *= sx;
        border.z *= sx;
        border.y *= sy;
        border.w *= sy;
        const float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
        // The uv borders are not scaled with the sizes above, so a shrunken corner shows its whole
        // part of the picture, squeezed rather than cropped.
        const float us[4] = {0.0f, _sliceUvBorder.x, 1.0f - _sliceUvBorder.z, 1.0f};
        const float vs[4] = {0.0f, _sliceUvBorder.y, 1.0f - _sliceUvBorder.w, 1.0f};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Cells without area, such as those of a zero border or a squeezed-out middle, are
                // skipped.
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j]) {
                    base.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                                 {us[i + 1], vs[j + 1]});
                }
            }
        }
    } else {
        base.AddQuad(r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f});
    }
    if (_type != ImageType::Filled || _fillAmount >= 1.0f) {
        mesh = std::move(base);
        return;
    }
    if (_fillAmount <= 0.0f) {
        return;
    }
    const glm::vec2 lo = r.min();
    const glm::vec2 hi = r.max();
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = lo;
        glm::vec2 c = hi;
        // Origin 1 fills from the high end and any other value from the low end. For x from 0 to
        // 200 and an amount of 0.25, the kept part is 150 to 200 or 0 to 50.
        if (_fillOrigin == 1) {
            a[axis] = hi[axis] - (hi[axis] - lo[axis]) * _fillAmount;
        } else {
            c[axis] = lo[axis] + (hi[axis] - lo[axis]) * _fillAmount;
        }
        const glm::vec2 region[4] = {a, {c.x, a.y}, c, {a.x, c.y}};
        // Clipping cuts the base mesh instead of resizing it, so the picture is uncovered rather
        // than squeezed.
        mesh = base.ClippedTo(region);
        return;
    }
    // Radial: the swept wedge, cut into pieces of at most a quarter turn so each is convex.
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = startAngles[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = 360.0f * _fillAmount;
    // The loop below always walks upward, so a clockwise sweep is turned around to end at the
    // start angle. From the top with an amount of 0.4, the sweep is 144 degrees, from -54 to 90,
    // cut into -54 to 36 and 36 to 90.
    const float from = _fillClockwise ? start - sweep : start;
    const float to = _fillClockwise ? start : start + sweep;
    const glm::vec2 centre = r.center();
    // Each piece is a triangle whose far side cuts across the arc, so its corners must lie well
    // outside. Even for a quarter turn that side stays about 1.4 times width plus height from the
    // centre, beyond every corner of the rectangle.
    const float reach = (r.width + r.height) * 2.0f;
    std::vector<std::vector<glm::vec2>> regions;
    // The small margin keeps rounding from adding a sliver as a last piece.
    for (float a = from; a < to - 1e-4f; a += 90.0f) {
        const float b = std::min(a + 90.0f, to);
        const float ra = a * PI / 180.0f;
        const float rb = b * PI / 180.0f;
        regions.push_back({centre, centre + glm::vec2(std::cos(ra), std::sin(ra)) * reach,
                           centre + glm::vec2(std::cos(rb), std::sin(rb)) * reach});
    }
    mesh = base.ClippedToAny(regions);
}

// Finds the first triangle that contains the point and gives the picture's alpha there, or 1 when
// no sprite is drawn. Points outside every triangle, such as a ring's hole or the unfilled part,
// give 0. The image's colour and tint are not counted.
float Image::AlphaAt(glm::vec2 local) const {
    UiMesh mesh;
    PopulateMesh(mesh);
    const auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const UiMeshVertex& a = mesh.vertices[mesh.indices[i]];
        const UiMeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const UiMeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // Twice the signed area. Dividing by it makes the weights of an inside point positive
        // whichever way the triangle winds; triangles with almost no area are skipped, as the
        // division would blow up.
        const float area = cross(a.position, b.position, c.position);
        if (std::abs(area) < 1e-9f) {
            continue;
        }
        // Barycentric weights; all of one sign (or zero, on an edge) means inside.
        const float wa = cross(b.position, c.position, local) / area;
        const float wb = cross(c.position, a.position, local) / area;
        const float wc = 1.0f - wa - wb;
        // Slightly below zero, so that rounding does not let a point on an edge shared by two
        // triangles slip past both.
        constexpr float EDGE = -1e-5f;
        if (wa < EDGE || wb < EDGE || wc < EDGE) {
            continue;
        }
        if (textureKind() != UiTextureKind::Sprite) {
            return 1.0f;
        }
        const glm::vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
        // A picture that cannot be read is drawn white all over, so all of it takes the pointer.
        return UiSystem::SpriteAlpha(_sprite, uv).value_or(1.0f);
    }
    return 0.0f;
}

// The cheap rectangle test runs first, and the mesh is only built for a threshold above 0. At 0 or
// below the whole rectangle takes the pointer, including gaps in the shape and parts not filled.
bool Image::HitsLocalPoint(glm::vec2 local) const {
    if (!Graphic::HitsLocalPoint(local)) {
        return false;
    }
    return _alphaHitThreshold <= 0.0f || AlphaAt(local) >= _alphaHitThreshold;
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", _sprite);
    r.Field("type", _type);
    r.Field("shape", _shape);
    r.Field("fillMethod", _fillMethod);
    r.Field("fillOrigin", _fillOrigin);
    // Bound to the member itself and not to SetFillAmount, so its clamp does not apply here;
    // PopulateMesh handles amounts below 0 and above 1 on its own.
    r.Field("fillAmount", _fillAmount);
    r.Field("fillClockwise", _fillClockwise);
    r.Field("cornerRadius", _cornerRadius);
    r.Field("thickness", _thickness);
    r.Field("sliceBorder", _sliceBorder);
    r.Field("sliceUvBorder", _sliceUvBorder);
    r.Field("alphaHitTestMinimumThreshold", _alphaHitThreshold);
}

// _uvRect holds the low corner in x and y and the size in z and w: (0.5, 0, 0.5, 1) shows the half
// of the texture with u from 0.5 to 1.
void RawImage::PopulateMesh(UiMesh& mesh) const {
    const UiRect r = rectTransform().rect();
    mesh.AddQuad(r.min(), r.max(), {_uvRect.x, _uvRect.y},
                 {_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w});
}

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", _texture);
    r.Field("uvRect", _uvRect);
}

} // namespace engine
