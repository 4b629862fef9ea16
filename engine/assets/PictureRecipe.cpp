/*
 * Turns a text recipe of drawing commands into RGBA pictures. Parse reads the text line by line:
 * RecipeLine splits a line into words, ReadSetting changes the running DrawState, and ReadShape
 * combines that state with the line's numbers into a finished shape. Draw then paints one entry's
 * shapes in recipe order, taking each pixel's coverage from its signed distance to the shape.
 * Shapes are given in design units with y growing down; the finished picture has its rows bottom
 * to top.
 */
#include "engine/assets/PictureRecipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

#include <glm/geometric.hpp>

namespace engine {

namespace {

using ShapeKind = PictureRecipe::ShapeKind;
using PaintKind = PictureRecipe::PaintKind;

constexpr int MAX_PIXELS = 2048; // a side; more is a typing error, not a picture
constexpr float PI = std::numbers::pi_v<float>;

// One hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads "#RRGGBB" or "#RRGGBBAA"; without the last pair alpha stays 1. "#FF9E1B" gives 255, 158
// and 27, each divided by 255.
std::optional<Color> HexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Runs three times for 7 characters and four times for 9, so both digits of a pair are there
    // to read.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = float(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// A plain file name: the picture's name becomes one.
bool IsPlainName(std::string_view name) {
    // Dots and slashes fail the test, which also keeps ".." out of the folder parts checked below.
    // The cast is needed because std::isalnum is undefined for negative char values.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A relative folder of plain names ("Sprites/Icons").
bool IsPlainFolder(std::string_view folder) {
    if (folder.empty() || folder.front() == '/' || folder.back() == '/') {
        return false;
    }
    std::size_t start = 0;
    while (start <= folder.size()) {
        // The last part has no slash after it, so npos is cut to the text's length.
        // "Sprites/Icons" gives the parts 0 to 7 and 8 to 13, then start is 14 and the loop ends.
        // "a//b" fails on its empty middle part.
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        if (!IsPlainName(folder.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// One line of a recipe, split into words, with what it needs to report a fault.
class RecipeLine {
public:
    RecipeLine(std::string_view text, const std::string& file, int number,
               const std::string& picture)
        : _file(file), _number(number), _picture(picture) {
        std::istringstream words{std::string(text)};
        std::string word;
        // A "#" on its own, or at the start of the line, begins a comment; "#FF9E1B" inside a
        // line is a colour.
        while (words >> word && word != "#" && !(_words.empty() && word[0] == '#')) {
            // "color #FF9E1B # warm" keeps two words: the colour is not the first word, and the
            // lone "#" ends the reading.
            _words.push_back(word);
        }
    }

    bool empty() const { return _words.empty(); }
    // This and valueCount() need a line that is not empty: there would be no first word, and
    // size() - 1 would wrap round to a huge count. Parse skips empty lines before it asks for
    // either.
    const std::string& word() const { return _words.front(); }
    std::size_t valueCount() const { return _words.size() - 1; }
    const std::string& value(std::size_t i) const { return _words.at(i + 1); }

    PictureRecipeError Error(const std::string& what) const {
        return PictureRecipeError(_file + ":" + std::to_string(_number) + ": " +
                                  (_picture.empty() ? "" : _picture + ": ") + what);
    }
    // Every value as a number; `usage` names them for the message ("CX CY R").
    std::vector<float> Numbers(std::size_t least, std::size_t most, const char* usage) const {
        if (valueCount() < least || valueCount() > most) {
            const std::string wanted = least == most
                                           ? std::to_string(least)
                                           : std::to_string(least) + " to " + std::to_string(most);
            throw Error(word() + " needs " + wanted + " numbers (" + usage + "), got " +
                        std::to_string(valueCount()));
        }
        std::vector<float> numbers;
        for (std::size_t i = 0; i < valueCount(); ++i) {
            numbers.push_back(Number(i));
        }
        return numbers;
    }
    float Number(std::size_t i) const {
        const std::string& text = value(i);
        float v = 0.0f;
        // std::from_chars ignores the locale, so a decimal point reads the same on every machine.
        // It stops at the first character it can't use, so the end is compared too: "12px" is
        // refused. It also accepts "inf" and "nan", which the finite test turns away.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
            throw Error(word() + ": \"" + text + "\" is not a number");
        }
        return v;
    }
    // Points from pairs of numbers, at least `least` of them.
    std::vector<glm::vec2> Points(std::size_t least) const {
        if (valueCount() % 2 != 0 || valueCount() < least * 2) {
            throw Error(word() + " needs pairs of numbers (X Y), at least " +
                        std::to_string(least) + ", got " + std::to_string(valueCount()) +
                        " numbers");
        }
        std::vector<glm::vec2> points;
        for (std::size_t i = 0; i < valueCount(); i += 2) {
            points.push_back({Number(i), Number(i + 1)});
        }
        return points;
    }
    Color ColorAt(std::size_t i, const PictureRecipe::PaletteLookup& palette) const {
        const std::string& text = value(i);
        if (text.starts_with("palette:")) {
            // An unset lookup counts as a palette without the colour, so both cases end in the
            // same error.
            if (auto found = palette ? palette(std::string_view(text).substr(8)) : std::nullopt) {
                return *found;
            }
            throw Error(word() + ": no colour \"" + text.substr(8) + "\" in the palette");
        }
        if (auto hex = HexColor(text)) {
            return *hex;
        }
        throw Error(word() + ": \"" + text +
                    "\" is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or \"palette:Name\")");
    }

private:
    std::vector<std::string> _words;
    // The file and picture names are held by reference, so the strings passed in must outlive the
    // line.
    const std::string& _file;
    int _number;
    const std::string& _picture;
};

// What the lines before a shape have set.
struct DrawState {
    // The grid is in design units, the width and height below are in pixels: these defaults put
    // 144 / 48 = 3 pixels on a unit.
    glm::vec2 grid{48.0f, 48.0f};
    int width = 144;
    int height = 144;
    float strokeWidth = 4.0f;
    float soft = 0.0f;
    bool smooth = false;
    PictureRecipe::Paint paint;
};

// A smooth curve through the points (Catmull-Rom), as a close polyline.
std::vector<glm::vec2> Smoothed(const std::vector<glm::vec2>& points) {
    constexpr int SAMPLES = 12; // a segment
    // Two points have no bend to round, so they stay a straight line.
    if (points.size() < 3) {
        return points;
    }
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The curve needs a neighbour on both sides of a segment; at either end the end point
        // stands in for the missing one.
        const glm::vec2 p0 = points[i == 0 ? 0 : i - 1];
        const glm::vec2 p1 = points[i];
        const glm::vec2 p2 = points[i + 1];
        const glm::vec2 p3 = points[std::min(i + 2, points.size() - 1)];
        for (int k = 0; k < SAMPLES; ++k) {
            const float t = float(k) / SAMPLES;
            const float t2 = t * t;
            const float t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (p2 - p0) * t +
                                  (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    // Each segment gives its start but not its end, which the next segment's start supplies; the
    // last point has to be added here. Three points become 2 * 12 + 1 = 25.
    out.push_back(points.back());
    return out;
}

// Points every `spacing` along a polyline, from its start.
std::vector<glm::vec2> Spaced(const std::vector<glm::vec2>& path, float spacing) {
    // Needs at least one point and a spacing above 0, both checked in ReadShape; with a spacing of
    // 0 the inner loop would not end.
    std::vector<glm::vec2> out{path.front()};
    float carried = 0.0f; // distance walked since the last dot
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a = path[i];
        const glm::vec2 b = path[i + 1];
        const float length = glm::length(b - a);
        // Distance from this segment's start to the next dot. With a spacing of 10 and segments 25
        // and 10 long, dots fall at 0, 10 and 20, carried becomes 5, and the next dot lies 5 into
        // the second segment.
        float at = spacing - carried;
        while (at <= length) {
            out.push_back(a + (b - a) * (at / length));
            at += spacing;
        }
        carried = length - (at - spacing);
    }
    return out;
}

// Reads a setting into the state; false when the word is no setting.
bool ReadSetting(const RecipeLine& line, DrawState& state,
                 const PictureRecipe::PaletteLookup& palette) {
    const std::string& word = line.word();
    if (word == "grid") {
        const auto n = line.Numbers(2, 2, "WIDTH HEIGHT");
        if (!(n[0] > 0.0f && n[1] > 0.0f)) {
            throw line.Error("grid must be above 0 both ways");
        }
        state.grid = {n[0], n[1]};
    } else if (word == "pixels") {
        const auto n = line.Numbers(2, 2, "WIDTH HEIGHT");
        for (float v : n) {
            // The range is tested before the conversion to int below, and a value such as 96.5 is
            // refused instead of cut.
            if (v < 1.0f || v > float(MAX_PIXELS) || v != std::floor(v)) {
                throw line.Error("pixels must be whole numbers from 1 to " +
                                 std::to_string(MAX_PIXELS));
            }
        }
        state.width = int(n[0]);
        state.height = int(n[1]);
    } else if (word == "width") {
        const float w = line.Numbers(1, 1, "WIDTH")[0];
        if (!(w > 0.0f)) {
            throw line.Error("width must be above 0");
        }
        state.strokeWidth = w;
    } else if (word == "soft") {
        const float s = line.Numbers(1, 1, "SOFTNESS")[0];
        if (s < 0.0f) {
            throw line.Error("soft must not be below 0");
        }
        state.soft = s;
    } else if (word == "color") {
        if (line.valueCount() != 1) {
            throw line.Error("color needs one colour");
        }
        // Starts from a fresh paint, so a gradient, an erase or an alpha set earlier is gone. An
        // alpha meant for this colour has to come after it.
        state.paint = {};
        state.paint.from = line.ColorAt(0, palette);
    } else if (word == "alpha") {
        const float a = line.Numbers(1, 1, "ALPHA")[0];
        if (a < 0.0f || a > 1.0f) {
            throw line.Error("alpha must be from 0 to 1");
        }
        // Changes the current paint alone, whichever kind it is, and lasts until the next color,
        // gradient or radial line.
        state.paint.alpha = a;
    } else if (word == "gradient" || word == "radial") {
        const bool linear = word == "gradient";
        // Two colours plus four numbers for a line, or plus three for a circle.
        const std::size_t count = linear ? 6 : 5;
        if (line.valueCount() != count) {
            throw line.Error(word + " needs two colours and " +
                             (linear ? "X1 Y1 X2 Y2" : "CX CY R"));
        }
        PictureRecipe::Paint paint;
        paint.kind = linear ? PaintKind::Linear : PaintKind::Radial;
        paint.from = line.ColorAt(0, palette);
        paint.to = line.ColorAt(1, palette);
        paint.start = {line.Number(2), line.Number(3)};
        if (linear) {
            paint.end = {line.Number(4), line.Number(5)};
        } else {
            paint.radius = line.Number(4);
            if (!(paint.radius > 0.0f)) {
                throw line.Error("radial needs a radius above 0");
            }
        }
        // Replaces the whole paint, alpha and erase included, once each value has been read.
        state.paint = paint;
    } else if (word == "smooth") {
        if (line.valueCount() != 1 || (line.value(0) != "on" && line.value(0) != "off")) {
            throw line.Error("smooth is on or off");
        }
        state.smooth = line.value(0) == "on";
    } else if (word == "erase") {
        if (line.valueCount() != 0) {
            throw line.Error("erase takes no values");
        }
        // Colours and alpha stay in the paint. Draw uses the alpha as the eraser's strength, and
        // the next color, gradient or radial line ends the erasing.
        state.paint.kind = PaintKind::Erase;
    } else {
        // Not a fault yet: Parse tries the word as a shape next.
        return false;
    }
    return true;
}

// Reads a shape; nullopt when the word is no shape.
std::optional<PictureRecipe::Shape> ReadShape(const RecipeLine& line, const DrawState& state,
                                              int number) {
    static const std::pair<const char*, ShapeKind> SHAPES[] = {
        {"circle", ShapeKind::Circle},   {"ellipse", ShapeKind::Ellipse}, {"rect", ShapeKind::Rect},
        {"polygon", ShapeKind::Polygon}, {"hills", ShapeKind::Hills},     {"line", ShapeKind::Line},
        {"ring", ShapeKind::Ring},       {"frame", ShapeKind::Frame},     {"arc", ShapeKind::Arc},
        {"dots", ShapeKind::Dots},
    };
    const auto found = std::find_if(std::begin(SHAPES), std::end(SHAPES),
                                    [&](const auto& s) { return line.word() == s.first; });
    if (found == std::end(SHAPES)) {
        return std::nullopt;
    }
    PictureRecipe::Shape shape;
    shape.kind = found->second;
    // The shape takes copies of the settings, so later lines can change the state without touching
    // shapes already read.
    shape.width = state.strokeWidth;
    shape.soft = state.soft;
    shape.paint = state.paint;
    shape.line = number;
    switch (shape.kind) {
    case ShapeKind::Circle:
    case ShapeKind::Ring:
        shape.numbers = line.Numbers(3, 3, "CX CY R");
        break;
    case ShapeKind::Ellipse:
        shape.numbers = line.Numbers(4, 4, "CX CY RX RY");
        break;
    case ShapeKind::Rect:
    case ShapeKind::Frame:
        shape.numbers = line.Numbers(4, 5, "X Y W H [RADIUS]");
        if (shape.numbers.size() == 4) {
            // RectDistance reads a fifth number in any case, so a missing radius becomes 0, a
            // square corner.
            shape.numbers.push_back(0.0f);
        }
        break;
    case ShapeKind::Arc:
        shape.numbers = line.Numbers(5, 5, "CX CY R FROM TO");
        break;
    case ShapeKind::Polygon:
        shape.points = line.Points(3);
        break;
    case ShapeKind::Hills:
        shape.points = line.Points(2);
        for (std::size_t i = 1; i < shape.points.size(); ++i) {
            // HillsAt divides by the gap between neighbouring points, so two equal X values can't
            // be let through.
            if (!(shape.points[i].x > shape.points[i - 1].x)) {
                throw line.Error("hills go from left to right: each X above the one before");
            }
        }
        break;
    case ShapeKind::Line:
        shape.points = line.Points(2);
        if (state.smooth) {
            shape.points = Smoothed(shape.points);
        }
        break;
    case ShapeKind::Dots: {
        // One spacing plus pairs makes an odd count, and two pairs make 5 the least.
        if (line.valueCount() < 5 || line.valueCount() % 2 == 0) {
            throw line.Error("dots needs SPACING and pairs of numbers (X Y), at least 2");
        }
        const float spacing = line.Number(0);
        if (!(spacing > 0.0f)) {
            throw line.Error("dots needs a spacing above 0");
        }
        std::vector<glm::vec2> path;
        for (std::size_t i = 1; i < line.valueCount(); i += 2) {
            path.push_back({line.Number(i), line.Number(i + 1)});
        }
        shape.numbers = {spacing};
        // The path is replaced by the centres of the dots, so drawing needs no more than the
        // distance to the nearest point.
        shape.points = Spaced(state.smooth ? Smoothed(path) : path, spacing);
        break;
    }
    }
    const auto negative = [&](std::size_t i) {
        return shape.numbers.size() > i && shape.numbers[i] < 0;
    };
    // These three kinds keep their radius in numbers[2]. The checks stand after the switch because
    // it has made sure by then that the numbers are there.
    if ((shape.kind == ShapeKind::Circle || shape.kind == ShapeKind::Ring ||
         shape.kind == ShapeKind::Arc) &&
        !(shape.numbers[2] > 0.0f)) {
        throw line.Error(line.word() + " needs a radius above 0");
    }
    if (shape.kind == ShapeKind::Ellipse && !(shape.numbers[2] > 0.0f && shape.numbers[3] > 0.0f)) {
        throw line.Error("ellipse needs radii above 0");
    }
    if ((shape.kind == ShapeKind::Rect || shape.kind == ShapeKind::Frame) &&
        (!(shape.numbers[2] > 0.0f && shape.numbers[3] > 0.0f) || negative(4))) {
        throw line.Error(line.word() + " needs a size above 0 and a radius not below 0");
    }
    return shape;
}

// --- Distances: negative inside, in design units. ---

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    // Drops p onto the line through a and b and holds the foot between the ends. For p (13, 4) and
    // the segment (0, 0) to (10, 0), t is 1.3, cut to 1, and the distance to (10, 0) is 5. A
    // segment without length counts as the point a.
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float RectDistance(glm::vec2 p, const std::vector<float>& n) {
    const glm::vec2 half(n[2] * 0.5f, n[3] * 0.5f);
    // A radius larger than half the shorter side is cut to it, so opposite corners meet instead of
    // crossing.
    const float radius = std::min({n[4], half.x, half.y});
    const glm::vec2 centre(n[0] + half.x, n[1] + half.y);
    // The absolute value folds the four corners into one; q is then measured from the centre of
    // that corner's circle.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    // The first term works outside and round the corners, the second inside. For a 20 x 10
    // rectangle at (0, 0) with radius 2, the point (20, 5) gives q = (2, -3) and 2 + 0 - 2 = 0,
    // right on the edge.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The ellipse's distance, closely approximated (exact on its outline).
float EllipseDistance(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    const glm::vec2 d = p - c;
    // k0 is 1 on the outline, below 1 inside and above 1 outside; k1 scales it back to design
    // units. With radii 10 and 5, a point 20 to the right of the centre has k0 = 2 and k1 = 0.2,
    // which gives 10.
    const float k0 = glm::length(d / r);
    const float k1 = glm::length(d / (r * r));
    // At the centre k1 is 0 and can't divide; the smaller radius is the way out from there.
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, r.y);
}

// The size comes from the nearest edge, the sign from the winding number: a point the outline goes
// round in either direction is inside. The index wraps, so the last point joins the first and the
// recipe need not repeat it.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points) {
    float nearest = 1e30f;
    int winding = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % points.size()];
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        // Positive or negative by which side of the edge p lies on; together with the edge's
        // direction it decides whether a crossing counts.
        const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // An edge takes in its lower y value but not its upper one, so a corner shared by two
        // edges isn't counted twice when p is level with it.
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0.0f) {
                ++winding;
            }
        } else if (b.y <= p.y && side < 0.0f) {
            --winding;
        }
    }
    return winding != 0 ? -nearest : nearest;
}

float ArcDistance(glm::vec2 p, const std::vector<float>& n, float width) {
    const glm::vec2 c(n[0], n[1]);
    const float r = n[2];
    float sweep = n[4] - n[3];
    // An arc may pass through 0 degrees: from 350 to 10 is -340, which becomes 20. Equal angles
    // become 360, a full ring.
    if (sweep <= 0.0f) {
        sweep += 360.0f;
    }
    const glm::vec2 d = p - c;
    const float angle = std::atan2(d.y, d.x) * 180.0f / PI;
    // How far p lies past the start, from 0 up to 360. atan2 gives -180 to 180, and the 720 keeps
    // the sum positive for ordinary start angles: start 270 and angle -45 give 405, so 45 along.
    const float along = std::fmod(angle - n[3] + 720.0f, 360.0f);
    if (sweep >= 360.0f || along <= sweep) {
        return std::abs(glm::length(d) - r) - width * 0.5f;
    }
    const auto end = [&](float degrees) {
        const float a = degrees * PI / 180.0f;
        return c + glm::vec2(std::cos(a), std::sin(a)) * r;
    };
    // Past the sweep the nearer end point counts, which gives the stroke round ends.
    return std::min(glm::length(p - end(n[3])), glm::length(p - end(n[4]))) - width * 0.5f;
}

// The hills' height and slope at x: a cubic through the points with tangents from their
// neighbours, flat beyond the ends.
std::pair<float, float> HillsAt(const std::vector<glm::vec2>& pts, float x) {
    if (x <= pts.front().x) {
        return {pts.front().y, 0.0f};
    }
    if (x >= pts.back().x) {
        return {pts.back().y, 0.0f};
    }
    std::size_t i = 0;
    // Stops inside the list because x lies before the last point: the tests above have returned
    // for the rest.
    while (x > pts[i + 1].x) {
        ++i;
    }
    const auto tangent = [&](std::size_t k) {
        if (k == 0 || k + 1 == pts.size()) {
            return 0.0f; // the ends stand level, so the ground runs on flat
        }
        // The slope between the two neighbours. Both segments that meet at a point use the same
        // value, so the curve has no kink there.
        return (pts[k + 1].y - pts[k - 1].y) / (pts[k + 1].x - pts[k - 1].x);
    };
    const float span = pts[i + 1].x - pts[i].x;
    const float s = (x - pts[i].x) / span;
    // The cubic runs over s from 0 to 1, so slopes per design unit are stretched by the segment's
    // length; dividing dy by span turns the result back.
    const float m0 = tangent(i) * span;
    const float m1 = tangent(i + 1) * span;
    const float y0 = pts[i].y;
    const float y1 = pts[i + 1].y;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // For the points (0, 40), (24, 20) and (48, 40), the tangents are all 0; at x = 12, s is 0.5,
    // y is 30 and the slope is -30 / 24 = -1.25.
    const float y = (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * y1 +
                    (s3 - s2) * m1;
    const float dy = ((6 * s2 - 6 * s) * y0 + (3 * s2 - 4 * s + 1) * m0 + (-6 * s2 + 6 * s) * y1 +
                      (3 * s2 - 2 * s) * m1) /
                     span;
    return {y, dy};
}

// Signed distance from p to the shape, by kind. It relies on the counts of numbers and points that
// ReadShape has checked, and does not test them again.
float ShapeDistance(const PictureRecipe::Shape& shape, glm::vec2 p) {
    const std::vector<float>& n = shape.numbers;
    switch (shape.kind) {
    case ShapeKind::Circle:
        return glm::length(p - glm::vec2(n[0], n[1])) - n[2];
    case ShapeKind::Ellipse:
        return EllipseDistance(p, {n[0], n[1]}, {n[2], n[3]});
    case ShapeKind::Rect:
        return RectDistance(p, n);
    case ShapeKind::Frame:
        // Taking the absolute value makes the outline itself the zero line; subtracting half the
        // width leaves a band around it. A width of 4 covers 2 units to either side. Ring and arc
        // work the same way.
        return std::abs(RectDistance(p, n)) - shape.width * 0.5f;
    case ShapeKind::Ring:
        return std::abs(glm::length(p - glm::vec2(n[0], n[1])) - n[2]) - shape.width * 0.5f;
    case ShapeKind::Arc:
        return ArcDistance(p, n, shape.width);
    case ShapeKind::Polygon:
        return PolygonDistance(p, shape.points);
    case ShapeKind::Line: {
        float nearest = 1e30f;
        for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
            nearest = std::min(nearest, SegmentDistance(p, shape.points[i], shape.points[i + 1]));
        }
        return nearest - shape.width * 0.5f;
    }
    case ShapeKind::Dots: {
        float nearest = 1e30f;
        for (glm::vec2 centre : shape.points) {
            nearest = std::min(nearest, glm::length(p - centre));
        }
        // The stroke width is the diameter of a dot.
        return nearest - shape.width * 0.5f;
    }
    case ShapeKind::Hills: {
        // Below the curve is ground (y grows down); the slope turns the height into a distance.
        const auto [y, slope] = HillsAt(shape.points, p.x);
        // With the curve at 30 and a slope of -1.25, a point at y = 32 gives -2 / 1.6, about
        // -1.25: inside the ground, and nearer to its surface than the 2 units straight up.
        return (y - p.y) / std::sqrt(1.0f + slope * slope);
    }
    }
    return 1e30f;
}

// The design-unit box a shape can touch, widened by `margin`.
void ShapeBox(const PictureRecipe::Shape& shape, glm::vec2 grid, float margin, glm::vec2& low,
              glm::vec2& high) {
    // Draw visits no pixel outside this box, so it may be too large but not too small: a tight one
    // would cut the shape's edge off.
    const std::vector<float>& n = shape.numbers;
    float reach = margin;
    switch (shape.kind) {
    case ShapeKind::Circle:
    case ShapeKind::Ring:
    case ShapeKind::Arc:
        reach += n[2] + shape.width * 0.5f;
        low = glm::vec2(n[0], n[1]) - reach;
        high = glm::vec2(n[0], n[1]) + reach;
        return;
    case ShapeKind::Ellipse:
        low = glm::vec2(n[0] - n[2], n[1] - n[3]) - reach;
        high = glm::vec2(n[0] + n[2], n[1] + n[3]) + reach;
        return;
    case ShapeKind::Rect:
    case ShapeKind::Frame:
        // A plain rectangle has no stroke; the extra half width merely adds pixels that turn out
        // uncovered.
        reach += shape.width * 0.5f;
        low = glm::vec2(n[0], n[1]) - reach;
        high = glm::vec2(n[0] + n[2], n[1] + n[3]) + reach;
        return;
    case ShapeKind::Hills:
        // The ground runs on flat past both end points and down to the bottom, so the box spans
        // the whole grid, not just the points.
        low = {0.0f, grid.y};
        for (glm::vec2 point : shape.points) {
            low.y = std::min(low.y, point.y);
        }
        // low.y is at most grid.y here, so after this it is at or above the top edge and Draw
        // starts from row 0.
        low.y -= reach + grid.y; // the curve may overshoot its points a little
        low.x = 0.0f;
        high = grid + glm::vec2(reach);
        return;
    case ShapeKind::Polygon:
    case ShapeKind::Line:
    case ShapeKind::Dots:
        if (shape.kind != ShapeKind::Polygon) {
            reach += shape.width * 0.5f;
        }
        low = high = shape.points.front();
        for (glm::vec2 point : shape.points) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        low -= reach;
        high += reach;
        return;
    }
}

// The colour at p, with the paint's alpha multiplied into the colour's own.
Color PaintAt(const PictureRecipe::Paint& paint, glm::vec2 p) {
    Color c = paint.from;
    if (paint.kind == PaintKind::Linear) {
        const glm::vec2 axis = paint.end - paint.start;
        const float length2 = glm::dot(axis, axis);
        // How far p lies along the axis, 0 at the start and 1 at the end; for an axis from y = 0
        // to 48, y = 12 gives 0.25. When start and end are the same point, the first colour is
        // used.
        const float t = length2 > 0.0f ? glm::dot(p - paint.start, axis) / length2 : 0.0f;
        c = Color::Lerp(paint.from, paint.to, t);
    } else if (paint.kind == PaintKind::Radial) {
        c = Color::Lerp(paint.from, paint.to, glm::length(p - paint.start) / paint.radius);
    }
    c.a *= paint.alpha;
    return c;
}

// See-through pixels take the colour of their nearest painted neighbours (and, past a few
// steps, the picture's mean colour), so that the texture's filtering and smaller levels never
// blend a dark "nothing" into the rims.
void BleedColours(std::vector<Color>& pixels, int width, int height) {
    // Half a step of a byte: an alpha below it would be stored as 0, so the pixel counts as
    // see-through.
    constexpr float SEEN = 0.5f / 255.0f;
    std::vector<char> known(pixels.size());
    Color sum = Color::Clear();
    float weight = 0.0f;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        known[i] = pixels[i].a > SEEN;
        if (known[i]) {
            // Weighted by alpha, so a faint rim pixel counts for less in the mean than a solid
            // one. A picture with nothing visible falls back to white.
            sum = sum + pixels[i] * pixels[i].a;
            weight += pixels[i].a;
        }
    }
    const Color mean = weight > 0.0f ? sum * (1.0f / weight) : Color::White();
    constexpr int STEPS = 16;
    for (int step = 0; step < STEPS; ++step) {
        // New pixels are gathered first and written after the scan, so that a step grows the
        // colour by one pixel in each direction. Written at once, they would count as known
        // neighbours and run on along the scan.
        std::vector<std::size_t> grown;
        std::vector<Color> colours;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                if (known[i]) {
                    continue;
                }
                Color total = Color::Clear();
                int count = 0;
                const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& o : offsets) {
                    const int nx = x + o[0];
                    const int ny = y + o[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                        continue;
                    }
                    const std::size_t j = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
                    if (known[j]) {
                        total = total + pixels[j];
                        ++count;
                    }
                }
                if (count > 0) {
                    grown.push_back(i);
                    colours.push_back(total * (1.0f / float(count)));
                }
            }
        }
        if (grown.empty()) {
            break;
        }
        for (std::size_t k = 0; k < grown.size(); ++k) {
            // Alpha becomes 0, so the picture looks the same; the colour is there for filtering to
            // pick up.
            pixels[grown[k]] = colours[k].WithAlpha(0.0f);
            known[grown[k]] = 1;
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // More than 16 steps from anything painted, or in a picture with nothing visible.
        if (!known[i]) {
            pixels[i] = mean.WithAlpha(0.0f);
        }
    }
}

std::uint8_t Byte(float v) {
    // Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps values outside 0 to 1 from
    // wrapping round.
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Reads a whole recipe or throws a PictureRecipeError at the first fault. Blank lines and comments
// are skipped but still counted, so that messages give the line as an editor shows it.
PictureRecipe PictureRecipe::Parse(std::string_view text, const std::string& file,
                                   const PaletteLookup& palette) {
    PictureRecipe recipe;
    DrawState defaults;
    DrawState state;
    std::set<std::string> names;
    Entry* current = nullptr;
    std::string pictureName;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last line needs no newline after it. Text that ends in one gives a further empty
        // line, which is skipped.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const RecipeLine line(content, file, number, pictureName);
        if (line.empty()) {
            continue;
        }
        const std::string& word = line.word();
        if (word == "folder") {
            // The folder can't be empty once set, since IsPlainFolder refuses that, so a non-empty
            // one means a second folder line.
            if (current || !recipe.folder.empty()) {
                throw line.Error("folder comes once, before the first picture");
            }
            if (line.valueCount() != 1 || !IsPlainFolder(line.value(0))) {
                throw line.Error("folder needs one relative path of plain names (Sprites/Icons)");
            }
            recipe.folder = line.value(0);
            continue;
        }
        if (word == "picture") {
            if (line.valueCount() != 1 || !IsPlainName(line.value(0))) {
                throw line.Error("picture needs one plain name (letters, digits, _ and -)");
            }
            // Two pictures with one name would claim the same file name. Letters in upper and
            // lower case count as different here.
            if (!names.insert(line.value(0)).second) {
                throw line.Error("a second picture named " + line.value(0));
            }
            if (!current) {
                // Taken at the first picture alone: settings above it hold for the whole recipe,
                // those below it until the next picture line. "width 6" at the top comes back for
                // each picture, even after one has set "width 2".
                defaults = state;
            }
            state = defaults;
            recipe.pictures.push_back({});
            // Adding an entry may move the earlier ones in memory, so the pointer is taken anew
            // after each push_back.
            current = &recipe.pictures.back();
            current->name = pictureName = line.value(0);
            current->line = number;
            current->grid = state.grid;
            current->width = state.width;
            current->height = state.height;
            continue;
        }
        if (ReadSetting(line, state, palette)) {
            // Grid and pixel size belong to the picture as a whole, not to a shape: the last value
            // set in a picture holds for its earlier shapes too.
            if (current) {
                current->grid = state.grid;
                current->width = state.width;
                current->height = state.height;
            }
            continue;
        }
        if (auto shape = ReadShape(line, state, number)) {
            if (!current) {
                throw line.Error("a shape belongs to a picture; start one with \"picture Name\"");
            }
            current->shapes.push_back(std::move(*shape));
            continue;
        }
        throw line.Error("unknown word \"" + word + "\"");
    }
    if (recipe.folder.empty()) {
        throw PictureRecipeError(file + ": no folder (\"folder Sprites/Icons\")");
    }
    if (recipe.pictures.empty()) {
        throw PictureRecipeError(file + ": no picture");
    }
    // Can't be tested before the end, as the shapes follow their picture line; the stored line
    // number lets the message point back to it.
    for (Entry& entry : recipe.pictures) {
        if (entry.shapes.empty()) {
            throw PictureRecipeError(file + ":" + std::to_string(entry.line) + ": " + entry.name +
                                     ": a picture needs at least one shape");
        }
    }
    return recipe;
}

// Paints in floating point, top row first, and turns to bytes and to bottom-up rows at the end.
// The entry should come from Parse, which has checked its sizes and shapes.
Picture PictureRecipe::Draw(const Entry& entry) {
    const int w = entry.width;
    const int h = entry.height;
    std::vector<Color> pixels(std::size_t(w) * std::size_t(h), Color::Clear());
    const glm::vec2 unitsPerPixel(entry.grid.x / float(w), entry.grid.y / float(h));
    // One pixel in design units, averaged over both directions because the grid and the picture
    // may differ in proportion. A 48 grid on 144 pixels gives a third.
    const float pixel = 0.5f * (unitsPerPixel.x + unitsPerPixel.y);
    for (const Shape& shape : entry.shapes) {
        const float edge = pixel + shape.soft; // the width over which coverage goes 1 to 0
        glm::vec2 low(0.0f);
        glm::vec2 high(0.0f);
        ShapeBox(shape, entry.grid, edge, low, high);
        // The box is cut to the picture; for a shape that lies wholly outside, the first index
        // passes the last and the loops don't run.
        const int x0 = std::max(0, int(std::floor(low.x / unitsPerPixel.x)));
        const int x1 = std::min(w - 1, int(std::ceil(high.x / unitsPerPixel.x)));
        const int y0 = std::max(0, int(std::floor(low.y / unitsPerPixel.y)));
        const int y1 = std::min(h - 1, int(std::ceil(high.y / unitsPerPixel.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Sampled at the pixel's centre, hence the half.
                const glm::vec2 p((float(x) + 0.5f) * unitsPerPixel.x,
                                  (float(y) + 0.5f) * unitsPerPixel.y);
                // Half covered on the outline, fully at edge / 2 inside and not at all at edge / 2
                // outside, which smooths the rim.
                const float cover = std::clamp(0.5f - ShapeDistance(shape, p) / edge, 0.0f, 1.0f);
                if (cover <= 0.0f) {
                    continue;
                }
                Color& under = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                if (shape.paint.kind == PaintKind::Erase) {
                    // Takes away alpha and leaves the colour: 0.8 under a half-covering eraser of
                    // strength 1 becomes 0.4.
                    under.a *= 1.0f - cover * shape.paint.alpha;
                    continue;
                }
                const Color paint = PaintAt(shape.paint, p);
                const float a = paint.a * cover;
                // Lays the paint over what is there. Colours are stored without alpha multiplied
                // in, so the mix below is divided by the new alpha. Paint of 0.5 over an opaque
                // pixel gives 0.5 + 0.5 = 1 and an even mix of both.
                const float out = a + under.a * (1.0f - a);
                // Both layers are see-through, and dividing by out would fail.
                if (out <= 0.0f) {
                    continue;
                }
                const float keep = under.a * (1.0f - a);
                under = Color((paint.r * a + under.r * keep) / out,
                              (paint.g * a + under.g * keep) / out,
                              (paint.b * a + under.b * keep) / out, out);
            }
        }
    }
    // Has to wait for the last shape: colour bled into a see-through pixel depends on all its
    // painted neighbours, and a later shape could still change them.
    BleedColours(pixels, w, h);
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.resize(pixels.size() * 4);
    for (int y = 0; y < h; ++y) {
        // With a height of 144, the top row, y = 0, goes to row 143.
        const std::size_t row = std::size_t(h - 1 - y); // rows bottom to top
        for (int x = 0; x < w; ++x) {
            const Color& c = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            std::uint8_t* out = &picture.rgba[(row * std::size_t(w) + std::size_t(x)) * 4];
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
            out[3] = Byte(c.a);
        }
    }
    return picture;
}

} // namespace engine
