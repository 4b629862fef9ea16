#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One linked GL program with its uniforms by name. The sources are written in the shared subset
// of GLSL 3.30 core and GLSL ES 3.00, so that a phone build compiles the same text after its own
// version line. Compile or link failures throw std::runtime_error with the GL log.
class ShaderProgram {
public:
    ShaderProgram(std::string name, std::string_view vertex, std::string_view fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    const std::string& name() const { return _name; }
    void Use() const;
    int Location(const std::string& uniform) const; // -1 when the program has no such uniform

    void Set(const std::string& uniform, float value) const;
    void Set(const std::string& uniform, int value) const;
    void Set(const std::string& uniform, const glm::vec2& value) const;
    void Set(const std::string& uniform, const glm::vec3& value) const;
    void Set(const std::string& uniform, const glm::vec4& value) const;
    void Set(const std::string& uniform, const glm::mat3& value) const;
    void Set(const std::string& uniform, const glm::mat4& value) const;

private:
    std::string _name;
    unsigned _program = 0;
    mutable std::map<std::string, int> _locations;
};

// How the renderer sorts and blends what a shader draws.
enum class RenderQueue { Opaque, Transparent, Overlay };
enum class BlendMode { None, Alpha, Additive };

// A shader of the named set, as materials name it, and what it needs.
struct ShaderInfo {
    std::string name;
    RenderQueue queue = RenderQueue::Opaque;
    BlendMode blend = BlendMode::None;
    bool lit = false;       // sun, ambient, rim and shadows
    bool fog = true;        // distance fog applies
    const char* program;    // which program of the library draws it
    const char* properties; // what materials set, for the documentation and tools
};

// The game's shaders by name:
//   "Standard"             lit: "_Color", "_MainTex" (offset and scale), "_EmissionColor";
//                          vertex colours multiply; sun, ambient, soft rim, shadows, fog
//   "Transparent/Standard" the same, alpha blended and drawn after the opaque models
//   "Unlit/Color"          "_Color" times the vertex colour
//   "Unlit/Texture"        "_MainTex" times "_Color"
//   "Unlit/Transparent"    "_MainTex" times "_Color", alpha blended
//   "Particles/Additive"   "_MainTex" times "_TintColor" times the vertex colour, added
//   "Skybox/Gradient"      "_TopColor", "_HorizonColor", "_BottomColor", "_Rotation" (degrees)
//   "UI/Default"           "_MainTex" times "_Color" times the vertex colour, alpha blended,
//                          drawn last without depth
class ShaderLibrary {
public:
    ShaderLibrary(); // compiles every program; needs a current GL context
    ~ShaderLibrary();

    // The shader of that name, or null for a name outside the set.
    static const ShaderInfo* Find(std::string_view name);
    static const std::vector<ShaderInfo>& All();

    const ShaderProgram& Program(std::string_view program) const;

private:
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> _programs;
};

} // namespace engine
