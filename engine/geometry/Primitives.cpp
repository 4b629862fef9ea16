#include "engine/geometry/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;

// One point of a profile turned about Y: distance from the axis, height, the outward normal in
// the (radial, up) plane, and the texture row.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalUp;
    float v;
};

// Turns the profile (bottom to top) about Y into a ring-shaped strip of quads. The seam column
// is repeated so that the texture wraps without a jump.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            mesh.positions.emplace_back(p.radius * c, p.y, p.radius * s);
            mesh.normals.push_back(
                glm::normalize(glm::vec3(p.normalRadial * c, p.normalUp, p.normalRadial * s)));
            mesh.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(segments), p.v);
        }
    }
    for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = base + row * columns + j;
            const std::uint32_t up = a + columns;
            mesh.indices.insert(mesh.indices.end(), {a, up, a + 1, up, up + 1, a + 1});
        }
    }
}

// A flat disc closing a lathed shape at height y, facing up or down.
void Cap(Mesh& mesh, float radius, float y, bool facingUp, int segments) {
    const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    const glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    mesh.positions.emplace_back(0.0f, y, 0.0f);
    mesh.normals.push_back(normal);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int j = 0; j <= segments; ++j) {
        const float angle = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        mesh.positions.emplace_back(radius * c, y, radius * s);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(0.5f + 0.5f * c, 0.5f + 0.5f * s);
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t v0 = centre + 1 + j;
        if (facingUp) {
            mesh.indices.insert(mesh.indices.end(), {centre, v0 + 1, v0});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, v0, v0 + 1});
        }
    }
}

// Quarter-circle rows of a half sphere from angle `from` to `to` (radians above the equator).
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to,
            int rows, float v0, float v1) {
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        const float a = from + (to - from) * t;
        profile.push_back({radius * std::cos(a), centreY + radius * std::sin(a), std::cos(a),
                           std::sin(a), v0 + (v1 - v0) * t});
    }
}

// White vertex colours and fitted bounds, the last touch of every builder.
Mesh Finish(Mesh mesh) {
    mesh.colors.assign(mesh.positions.size(), Color::White());
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace

// Six faces of four vertices each, so that every face has its own flat normal.
Mesh Primitives::Box(const glm::vec3& size) {
    Mesh mesh("Box");
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-face axes u, v with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1];
        const glm::vec3 v = face[2];
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            mesh.positions.push_back(corners[i] * h);
            mesh.normals.push_back(n);
            mesh.uvs.push_back(uv[i]);
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return Finish(std::move(mesh));
}

Mesh Primitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh mesh("Sphere");
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -PI / 2.0f, PI / 2.0f, rings, 0.0f, 1.0f);
    Lathe(mesh, profile, segments);
    return Finish(std::move(mesh));
}

Mesh Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh mesh("Cylinder");
    const float h = height * 0.5f;
    Lathe(mesh, {{radius, -h, 1.0f, 0.0f, 0.0f}, {radius, h, 1.0f, 0.0f, 1.0f}}, segments);
    Cap(mesh, radius, h, true, segments);
    Cap(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh));
}

Mesh Primitives::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    height = std::max(height, 2.0f * radius);
    Mesh mesh("Capsule");
    const float straight = height * 0.5f - radius; // half the length of the cylindrical middle
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, -straight, -PI / 2.0f, 0.0f, rings, 0.0f, 0.5f);
    AddArc(profile, radius, straight, 0.0f, PI / 2.0f, rings, 0.5f, 1.0f);
    Lathe(mesh, profile, segments);
    return Finish(std::move(mesh));
}

Mesh Primitives::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh mesh("Cone");
    const float h = height * 0.5f;
    // The side's outward normal is perpendicular to the slant line from rim to apex.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    Lathe(mesh, {{radius, -h, n.x, n.y, 0.0f}, {0.0f, h, n.x, n.y, 1.0f}}, segments);
    Cap(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh));
}

Mesh Primitives::Torus(float ringRadius, float tubeRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mesh mesh("Torus");
    // A torus is a circle off the axis turned about Y: the lathe with the circle as profile.
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= sides; ++i) {
        const float a = -PI + 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        profile.push_back({ringRadius + tubeRadius * std::cos(a), tubeRadius * std::sin(a),
                           std::cos(a), std::sin(a),
                           static_cast<float>(i) / static_cast<float>(sides)});
    }
    Lathe(mesh, profile, segments);
    return Finish(std::move(mesh));
}

Mesh Primitives::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Mesh mesh("Plane");
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t i = 0; i <= n; ++i) {
        for (std::uint32_t k = 0; k <= n; ++k) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(k) / static_cast<float>(n);
            mesh.positions.emplace_back((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uvs.emplace_back(u, v);
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t a = i * (n + 1) + k;
            const std::uint32_t along = a + 1;      // next in z
            const std::uint32_t across = a + n + 1; // next in x
            mesh.indices.insert(mesh.indices.end(), {a, along, across, along, across + 1, across});
        }
    }
    return Finish(std::move(mesh));
}

namespace {

// Splits "Plane(20, 200, 40)" into the name and its numbers; false when malformed.
bool ParseName(std::string_view text, std::string& name, std::vector<float>& args) {
    const std::size_t open = text.find('(');
    name = std::string(text.substr(0, open));
    if (open == std::string_view::npos) {
        return true;
    }
    if (text.back() != ')') {
        return false;
    }
    std::string inner(text.substr(open + 1, text.size() - open - 2));
    const char* p = inner.c_str();
    while (*p != '\0') {
        while (*p == ' ' || *p == ',') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p || !std::isfinite(value)) {
            return false;
        }
        args.push_back(value);
        p = end;
        while (*p == ' ') {
            ++p;
        }
        if (*p != ',' && *p != '\0') {
            return false;
        }
    }
    return true;
}

} // namespace

// Built once per name on first use; the meshes are never changed afterwards.
std::shared_ptr<const Mesh> Primitives::Shared(std::string_view text) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    if (auto it = cache.find(text); it != cache.end()) {
        return it->second;
    }
    std::string name;
    std::vector<float> a;
    if (!ParseName(text, name, a) || a.size() > 4) {
        return nullptr;
    }
    // The i-th argument, or the builder's default.
    auto arg = [&a](std::size_t i, float otherwise) { return i < a.size() ? a[i] : otherwise; };
    auto count = [&a](std::size_t i, int otherwise) {
        return i < a.size() ? static_cast<int>(std::clamp(a[i], 1.0f, 4096.0f)) : otherwise;
    };
    Mesh mesh;
    if (name == "Box") {
        mesh = Box({arg(0, 1.0f), arg(1, 1.0f), arg(2, 1.0f)});
    } else if (name == "Sphere") {
        mesh = Sphere(arg(0, 0.5f), count(1, 24), count(2, 16));
    } else if (name == "Cylinder") {
        mesh = Cylinder(arg(0, 0.5f), arg(1, 2.0f), count(2, 24));
    } else if (name == "Capsule") {
        mesh = Capsule(arg(0, 0.5f), arg(1, 2.0f), count(2, 24), count(3, 8));
    } else if (name == "Cone") {
        mesh = Cone(arg(0, 0.5f), arg(1, 1.0f), count(2, 24));
    } else if (name == "Torus") {
        mesh = Torus(arg(0, 0.5f), arg(1, 0.2f), count(2, 24), count(3, 12));
    } else if (name == "Plane") {
        mesh = Plane(arg(0, 10.0f), arg(1, 10.0f), count(2, 1));
    } else {
        return nullptr;
    }
    mesh.SetName(std::string(text)); // the full name, so that a field naming it finds it again
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    cache.emplace(std::string(text), shared);
    return shared;
}

} // namespace engine
