/*
 * Builds the engine's GL programs from GLSL text held here and looks up the shader names that
 * materials use. A material name is resolved by ShaderLibrary::Find to a row of a constant table,
 * the row names a program, and ShaderLibrary::Program returns the linked object. Find and All are
 * static and touch no GL, while constructing the library compiles and needs a current context.
 * Values reach a program through ShaderProgram::Set, which writes to whichever program is current,
 * so Use has to come first.
 */
#include "engine/gl/Shader.h"

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace engine {

namespace {

// Desktop version line; the bodies below stay inside GLSL ES 3.00.
constexpr const char* HEADER = "#version 330 core\nprecision highp float;\n";

// Shared by the lit, unlit and depth programs, so one vertex layout and one pose setup serve all
// three. A matrix attribute takes one location per column: aModel fills 4 to 7, which is why
// aNormalMatrix starts at 8 and runs to 10.
constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// The pose: one value per instance of an instanced draw, or one value for the whole draw (the
// generic attribute value, set by SetMeshPose) otherwise.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uMainTexST; // scale in xy, offset in zw
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadowPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vShadowPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Shared by every world shader: fog by distance from the camera.
constexpr const char* FOG = R"(
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec3 uFog; // start, end, on (0 or 1)
float FogKeep(vec3 worldPosition) {
    if (uFog.z < 0.5) return 1.0;
    float d = length(worldPosition - uCameraPosition);
    return clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
}
)";

// Compiles only with FOG in front, which declares uCameraPosition, uFogColor and FogKeep.
// Lightness averages nine depth comparisons around the point; with strength 0.6 and three of nine
// lit it gives mix(0.4, 1.0, 1/3) = 0.6. Points outside the shadow map count as lit, and the
// 0.0015 taken off the depth keeps a surface from shadowing itself. Back faces flip their normal
// so that both sides are shaded. Emission is added before the fog, so distance hides it too.
constexpr const char* LIT_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadowPosition;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection; // where the light travels
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uAmbient;
uniform vec2 uShadow;         // strength, on for this renderer (0 or 1)
out vec4 fragColor;
float Lightness() {
    if (uShadow.y < 0.5) return 1.0;
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel, p.z - 0.0015));
    return mix(1.0 - uShadow.x, 1.0, lit / 9.0);
}
void main() {
    vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -normalize(uLightDirection);
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    float diffuse = max(dot(n, toLight), 0.0) * Lightness();
    // A soft rim on the edges facing away from the camera keeps simple shapes readable.
    float rim = pow(1.0 - max(dot(n, toCamera), 0.0), 3.0) * 0.35;
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse) + rim * (uAmbient + uLightColor * 0.3) * albedo.rgb
                 + _EmissionColor.rgb;
    fragColor = vec4(mix(uFogColor.rgb, color, FogKeep(vWorldPosition)), albedo.a);
}
)";

// Also needs FOG in front. With fog from 10 to 30 and a point 25 away, FogKeep is (30 - 25) / 20 =
// 0.25. At uFogToBlack 0 the result is then three quarters fog colour with alpha untouched; at 1
// the colour and the alpha are each scaled to a quarter, so an additive draw fades away rather
// than brightening the fog.
constexpr const char* UNLIT_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float uFogToBlack; // additive: fog fades the colour out instead of tinting it
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * _Color * vColor;
    float keep = FogKeep(vWorldPosition);
    vec3 fogged = mix(uFogColor.rgb * (1.0 - uFogToBlack), c.rgb, keep);
    fragColor = vec4(fogged, uFogToBlack > 0.5 ? c.a * keep : c.a);
}
)";

// Makes one triangle from gl_VertexID without any attributes: vertices 0, 1 and 2 land on (-1,-1),
// (3,-1) and (-1,3), which covers the whole viewport. The core profile still wants a vertex array
// bound for such a draw. Depth comes out as 1.0, the far plane, so a strict less-than test against
// a buffer cleared to 1.0 would reject it.
constexpr const char* SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and uses the difference as the view direction,
// so the camera position drops out. Exponents below one make the horizon colour give way quickly:
// at h = 0.25 the mix is already about 47% top colour. Testing the sign of h keeps pow away from
// negative bases. The azimuth is multiplied by whole numbers (5 and 3) so that the bands meet
// without a seam where atan wraps.
constexpr const char* SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Rotation;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    float turn = radians(_Rotation);
    // Turned about the vertical: the glow and the bands move with the rotation.
    vec3 r = vec3(cos(turn) * d.x - sin(turn) * d.z, d.y, sin(turn) * d.x + cos(turn) * d.z);
    float h = r.y;
    vec3 c = h >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(h, 0.55))
                      : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-h, 0.35));
    vec3 sun = normalize(vec3(0.35, 0.3, 1.0));
    float glow = pow(max(dot(r, sun), 0.0), 48.0) * 0.55 + pow(max(dot(r, sun), 0.0), 6.0) * 0.12;
    float azimuth = atan(r.x, r.z);
    float bands = (0.5 + 0.5 * sin(azimuth * 5.0 + sin(azimuth * 3.0) * 1.5)) * smoothstep(0.02, 0.25, h) *
                  (1.0 - smoothstep(0.25, 0.6, h)) * 0.07;
    fragColor = vec4(c + glow + bands, 1.0);
}
)";

// Interface items: screen pixels (origin bottom left) into the viewport; straight-alpha colours.
constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph atlas holds coverage only: it becomes the alpha of the vertex colour.
constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uCoverage; // 1: the texture is a glyph atlas
uniform float uMask;     // 1: the texture gives only the alpha (a shine band cut to a picture)
out vec4 fragColor;
void main() {
    vec4 t = texture(_MainTex, vUv);
    vec4 m = uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : (uMask > 0.5 ? vec4(1.0, 1.0, 1.0, t.a) : t);
    fragColor = vColor * m;
}
)";

// Paired with MESH_VERTEX when only depth matters. It samples no texture, so transparent texels
// write depth like solid ones. Positions go through uViewProjection, so a pass from the light puts
// the light's matrix there.
constexpr const char* DEPTH_FRAGMENT = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Rows are filled by position; the two booleans are lit, then fog. The program string must be a
// key that the ShaderLibrary constructor adds, because Program does not check its lookup. Find
// hands out pointers into this vector, which stay valid because it is constant.
const std::vector<ShaderInfo> SHADERS = {
    {"Standard", RenderQueue::Opaque, BlendMode::None, true, true, "lit",
     "_Color, _MainTex, _EmissionColor"},
    {"Transparent/Standard", RenderQueue::Transparent, BlendMode::Alpha, true, true, "lit",
     "_Color, _MainTex, _EmissionColor"},
    {"Unlit/Color", RenderQueue::Opaque, BlendMode::None, false, true, "unlit", "_Color"},
    {"Unlit/Texture", RenderQueue::Opaque, BlendMode::None, false, true, "unlit",
     "_MainTex, _Color"},
    {"Unlit/Transparent", RenderQueue::Transparent, BlendMode::Alpha, false, true, "unlit",
     "_MainTex, _Color"},
    {"Particles/Additive", RenderQueue::Transparent, BlendMode::Additive, false, true, "unlit",
     "_MainTex, _TintColor"},
    {"Skybox/Gradient", RenderQueue::Opaque, BlendMode::None, false, false, "sky",
     "_TopColor, _HorizonColor, _BottomColor, _Rotation"},
    {"UI/Default", RenderQueue::Overlay, BlendMode::Alpha, false, false, "unlit",
     "_MainTex, _Color"},
};

// Returns a shader object that the caller must delete. The header goes first because GLSL wants
// #version before any other code, and joining also gives GL the terminated string that a
// string_view does not promise.
unsigned Compile(const std::string& name, GLenum type, std::string_view body) {
    const std::string text = std::string(HEADER) + std::string(body);
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log has to be read before the shader is deleted; anything past 2047 characters is
        // cut.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + " does not compile: " + log);
    }
    return shader;
}

} // namespace

// A constructor that throws never gets its destructor run, so each failure path here deletes the
// GL objects made so far.
ShaderProgram::ShaderProgram(std::string name, std::string_view vertex, std::string_view fragment)
    : _name(std::move(name)) {
    const GLuint vs = Compile(_name, GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    try {
        fs = Compile(_name, GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        glDeleteProgram(_program);
        throw std::runtime_error("shader " + _name + " does not link: " + log);
    }
}

// Needs the GL context to be still current, so programs must go before the window that owns it.
ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}

// Asks GL once per name and remembers the answer, -1 included. The cache cannot go stale because
// the program is linked only once, in the constructor.
int ShaderProgram::Location(const std::string& uniform) const {
    auto found = _locations.find(uniform);
    if (found == _locations.end()) {
        found = _locations.emplace(uniform, glGetUniformLocation(_program, uniform.c_str())).first;
    }
    return found->second;
}

// A location of -1 is silently ignored by GL, so callers may set uniforms that this program lacks
// or that the GLSL compiler dropped.
void ShaderProgram::Set(const std::string& u, float v) const {
    glUniform1f(Location(u), v);
}
// Also the overload for samplers, which take a texture unit number. An integer literal picks it
// too, and GL rejects that for a float uniform: write 1.0f, not 1.
void ShaderProgram::Set(const std::string& u, int v) const {
    glUniform1i(Location(u), v);
}
void ShaderProgram::Set(const std::string& u, const glm::vec2& v) const {
    glUniform2fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const std::string& u, const glm::vec3& v) const {
    glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const std::string& u, const glm::vec4& v) const {
    glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
// GLM stores matrices by column as GL expects, hence no transposing here or in the mat4 overload.
void ShaderProgram::Set(const std::string& u, const glm::mat3& v) const {
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::Set(const std::string& u, const glm::mat4& v) const {
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}

// If one program fails to build, the exception leaves the constructor and the map frees those
// already made.
ShaderLibrary::ShaderLibrary() {
    const std::string fog(FOG);
    _programs["lit"] = std::make_unique<ShaderProgram>("lit", MESH_VERTEX, fog + LIT_FRAGMENT);
    _programs["unlit"] =
        std::make_unique<ShaderProgram>("unlit", MESH_VERTEX, fog + UNLIT_FRAGMENT);
    _programs["sky"] = std::make_unique<ShaderProgram>("sky", SKY_VERTEX, SKY_FRAGMENT);
    _programs["depth"] = std::make_unique<ShaderProgram>("depth", MESH_VERTEX, DEPTH_FRAGMENT);
    _programs["ui"] = std::make_unique<ShaderProgram>("ui", UI_VERTEX, UI_FRAGMENT);
}

ShaderLibrary::~ShaderLibrary() = default;

// Exact, case-sensitive match.
const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
    for (const ShaderInfo& info : SHADERS) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

const std::vector<ShaderInfo>& ShaderLibrary::All() {
    return SHADERS;
}

// The name must be one of the constructor's keys; an unknown one would dereference the end
// iterator.
const ShaderProgram& ShaderLibrary::Program(std::string_view program) const {
    return *_programs.find(program)->second;
}

} // namespace engine
