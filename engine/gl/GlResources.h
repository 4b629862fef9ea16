#pragma once

#include "engine/geometry/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

// A mesh on the GPU: interleaved position, normal, colour and uv, and the index list.
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw(std::uint32_t indexStart, std::uint32_t indexCount) const;
    // Draws the run once per pose of the instance buffer (its poses already uploaded).
    void DrawInstanced(std::uint32_t indexStart, std::uint32_t indexCount,
                       const class GlInstances& instances) const;

private:
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
};

// The poses of one instanced draw of the mesh shaders: a model matrix and a normal matrix per
// instance, fed to the shaders' aModel and aNormalMatrix attributes with a divisor of one.
// Repeated meshes (a level's crates, coins, barriers) are drawn as one call each instead of one
// call per object; GL 3.3 and GLES 3.0 both have instanced drawing.
class GlInstances {
public:
    GlInstances();
    ~GlInstances();
    GlInstances(const GlInstances&) = delete;
    GlInstances& operator=(const GlInstances&) = delete;

    void Clear() { _poses.clear(); }
    void Add(const glm::mat4& model, const glm::mat3& normal);
    std::size_t count() const { return _poses.size() / FLOATS_PER_POSE; }
    void Upload() const; // into the buffer that DrawInstanced reads
    unsigned buffer() const { return _vbo; }

    static constexpr int FLOATS_PER_POSE = 16 + 9;

private:
    std::vector<float> _poses;
    unsigned _vbo = 0;
};

// Sets the pose of the next non-instanced draw of the mesh shaders (the generic values of their
// aModel and aNormalMatrix attributes).
void SetMeshPose(const glm::mat4& model, const glm::mat3& normal);

// A vertex stream rebuilt every frame (lines, particles): same layout as GlMesh.
class GlStream {
public:
    GlStream();
    ~GlStream();
    GlStream(const GlStream&) = delete;
    GlStream& operator=(const GlStream&) = delete;

    // Twelve floats a vertex (position, normal, colour, uv), drawn as triangles.
    void Draw(const std::vector<float>& vertices) const;
    // Binds the (possibly empty) vertex array, for draws that make their corners in the shader.
    void Bind() const;

private:
    unsigned _vao = 0;
    unsigned _vbo = 0;
};

// A GL texture name, deleted with its owner.
class GlTexture {
public:
    GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true,
              bool repeat = true);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void Update(int width, int height, const std::uint8_t* rgba);
    unsigned id() const { return _id; }

private:
    unsigned _id = 0;
    int _width = 0;
    int _height = 0;
};

// A framebuffer with an RGBA colour texture (alpha kept) and a depth buffer, for a camera that
// draws into a render texture.
class GlRenderTarget {
public:
    GlRenderTarget(int width, int height);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    unsigned framebuffer() const { return _framebuffer; }
    unsigned colorTexture() const { return _color; }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _width;
    int _height;
};

// The depth image of the scene as the sun sees it.
class GlShadowMap {
public:
    explicit GlShadowMap(int size);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    unsigned framebuffer() const { return _framebuffer; }
    unsigned depthTexture() const { return _depth; }
    int size() const { return _size; }

private:
    unsigned _framebuffer = 0;
    unsigned _depth = 0;
    int _size;
};

// The GPU copies of meshes, images, memory textures and render textures, made on first use and
// dropped when their source is gone.
class GlResources {
public:
    GlResources();
    ~GlResources();

    const GlMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    GlRenderTarget& TargetFor(const std::shared_ptr<RenderTexture>& texture);
    // The texture a material slot names: a render texture, a memory texture or an image asset
    // (PNG); white for "" and for a name that cannot be loaded (with one warning).
    unsigned TextureFor(std::string_view name);
    unsigned white() const { return _white->id(); }
    unsigned particle() const { return _particle->id(); }

    // Drops copies whose sources no longer exist.
    void Collect();

private:
    template <class Source, class Copy> struct Entry {
        std::weak_ptr<Source> source;
        std::unique_ptr<Copy> copy;
        std::uint64_t version = 0;
    };
    std::map<const Mesh*, Entry<const Mesh, GlMesh>> _meshes;
    std::map<const RenderTexture*, Entry<RenderTexture, GlRenderTarget>> _targets;
    std::map<const Texture2D*, Entry<Texture2D, GlTexture>> _memory;
    std::map<std::string, std::unique_ptr<GlTexture>, std::less<>> _images; // null: failed load
    std::unique_ptr<GlTexture> _white;
    std::unique_ptr<GlTexture> _particle; // a soft round spot
};

} // namespace engine
