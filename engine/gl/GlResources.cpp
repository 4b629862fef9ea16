/*
 * Turns the engine's CPU-side meshes, pictures and render textures into OpenGL objects, and draws
 * triangles from them. A cache builds each copy on first request and keeps a weak link to its
 * source, so a stale copy can be told apart and later dropped by Collect. Static meshes and
 * streamed triangles share one vertex layout, while a mesh's pose arrives through separate
 * attributes, set once for a single draw or read per instance from a pose buffer. Constructors,
 * destructors and draws all issue OpenGL calls, so the context must be current throughout.
 */
#include "engine/gl/GlResources.h"

#include "engine/assets/Assets.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Position 3, normal 3, colour 4, texture coordinate 2. The offsets in VertexLayout and the order
// in which the GlMesh constructor appends floats must both match this.
constexpr int FLOATS_PER_VERTEX = 12;

// Records attributes 0 to 3 into the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at the time. Both must therefore be bound before the call.
void VertexLayout() {
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(10 * sizeof(float)));
}

} // namespace

// Interleaves the mesh's separate arrays into one buffer. Normals, colours and uvs may be shorter
// than the positions: a vertex without one gets an upward normal, white, or uv (0, 0).
GlMesh::GlMesh(const Mesh& mesh) {
    std::vector<float> vertices;
    vertices.reserve(mesh.vertexCount() * FLOATS_PER_VERTEX);
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(),
                        {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &_ebo);
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // _vao is bound. Draw then needs to bind only _vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    VertexLayout();
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &_ebo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// indexStart counts indices, while OpenGL wants a byte offset: a run starting at index 6 begins at
// byte 24. The pose comes from the values last given to SetMeshPose.
void GlMesh::Draw(std::uint32_t indexStart, std::uint32_t indexCount) const {
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::uintptr_t(indexStart) * sizeof(std::uint32_t)));
}

namespace {

// The mesh shaders' pose attributes: aModel takes four locations from 4, aNormalMatrix three
// from 8.
constexpr GLuint MODEL_LOCATION = 4;
constexpr GLuint NORMAL_LOCATION = 8;

} // namespace

// Points the pose attributes at the instance buffer, one pose per instance, draws, and turns the
// attributes back into generic values for the mesh's next single draw.
void GlMesh::DrawInstanced(std::uint32_t indexStart, std::uint32_t indexCount,
                           const GlInstances& instances) const {
    glBindVertexArray(_vao);
    // Each attribute pointer captures the buffer bound when it is set, so attributes 0 to 3 go on
    // reading the mesh's own vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instances.buffer());
    const GLsizei stride = GlInstances::FLOATS_PER_POSE * sizeof(float);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(MODEL_LOCATION + i);
        glVertexAttribPointer(MODEL_LOCATION + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(std::uintptr_t(i * 4 * sizeof(float))));
        // A divisor of 1 moves to the next pose once per instance instead of once per vertex.
        glVertexAttribDivisor(MODEL_LOCATION + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(NORMAL_LOCATION + i);
        // The normal matrix follows the 16 floats of the model matrix, so its columns start at
        // floats 16, 19 and 22 of each pose.
        glVertexAttribPointer(
            NORMAL_LOCATION + i, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(std::uintptr_t((16 + i * 3) * sizeof(float))));
        glVertexAttribDivisor(NORMAL_LOCATION + i, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(std::uintptr_t(indexStart) * sizeof(std::uint32_t)),
        GLsizei(instances.count()));
    for (GLuint i = 0; i < 4; ++i) {
        glDisableVertexAttribArray(MODEL_LOCATION + i);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glDisableVertexAttribArray(NORMAL_LOCATION + i);
    }
}

GlInstances::GlInstances() {
    glGenBuffers(1, &_vbo);
}

GlInstances::~GlInstances() {
    glDeleteBuffers(1, &_vbo);
}

// glm stores matrices column by column without gaps here, so each pose is 16 floats and then 9, 25
// in all. DrawInstanced reads them back in this order.
void GlInstances::Add(const glm::mat4& model, const glm::mat3& normal) {
    const float* m = &model[0][0];
    const float* n = &normal[0][0];
    _poses.insert(_poses.end(), m, m + 16);
    _poses.insert(_poses.end(), n, n + 9);
}

// Replaces the whole buffer with the poses gathered so far. Call it after the last Add and before
// DrawInstanced, or the draw reads old data.
void GlInstances::Upload() const {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_poses.size() * sizeof(float)), _poses.data(),
                 GL_STREAM_DRAW);
}

// Sets generic attribute values, which belong to the context and not to a vertex array. They hold
// for every mesh drawn with Draw until the next call.
void SetMeshPose(const glm::mat4& model, const glm::mat3& normal) {
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttrib4fv(MODEL_LOCATION + i, &model[int(i)][0]);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttrib3fv(NORMAL_LOCATION + i, &normal[int(i)][0]);
    }
}

GlStream::GlStream() {
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The layout can be recorded before there is any data: it refers to the buffer object, whose
    // storage Draw replaces each time.
    VertexLayout();
    glBindVertexArray(0);
}

GlStream::~GlStream() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void GlStream::Bind() const {
    glBindVertexArray(_vao);
}

// Takes unindexed triangles of FLOATS_PER_VERTEX floats per vertex: a quad of two triangles is 72
// floats, drawn as 6 vertices. An empty list returns without touching the bindings.
void GlStream::Draw(const std::vector<float>& vertices) const {
    if (vertices.empty()) {
        return;
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / FLOATS_PER_VERTEX));
}

GlTexture::GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth, bool repeat) {
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    Update(width, height, rgba);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &_id);
}

// A matching size overwrites the pixels in place, and another size allocates new storage. The
// texture id stays the same either way.
void GlTexture::Update(int width, int height, const std::uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (width == _width && height == _height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        _width = width;
        _height = height;
    }
    // Smooth textures are minified from the smaller levels, which would otherwise still show the
    // old pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
}

GlRenderTarget::GlRenderTarget(int width, int height) : _width(width), _height(height) {
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists. The default minifying filter expects mipmaps, and without this line the
    // texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    // Leaves the default framebuffer bound, whichever one was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderTarget::~GlRenderTarget() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_depth);
    glDeleteTextures(1, &_color);
}

GlShadowMap::GlShadowMap(int size) : _size(size) {
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shadow sampler now returns the result of a comparison instead of the depth: against a
    // stored 0.5, a reference of 0.4 passes and gives 1, while 0.6 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    // There is no colour attachment, so drawing and reading colour are turned off. This is state
    // of the bound framebuffer and must be set before it is unbound.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_depth);
}

GlResources::GlResources() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = std::make_unique<GlTexture>(1, 1, white, false);
    constexpr int SIZE = 32;
    std::vector<std::uint8_t> spot(SIZE * SIZE * 4, 255);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = (float(x) + 0.5f) / SIZE * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / SIZE * 2.0f - 1.0f;
            // Falls from the centre to 0 at the inscribed circle, and the clamp keeps the corners
            // at 0. Texel (16, 16) has dx = dy = 0.03125, a distance of about 0.044 and a falloff
            // of 0.956, which squared gives 233.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const auto v = std::uint8_t(std::lround(falloff * falloff * 255.0f));
            std::uint8_t* p = &spot[std::size_t(y * SIZE + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = v;
        }
    }
    _particle = std::make_unique<GlTexture>(SIZE, SIZE, spot.data(), true, false);
}

GlResources::~GlResources() = default;

// The key is an address, which a new mesh may reuse after the old one is freed, so the weak link
// is compared too. The copy is a snapshot: later edits to the same Mesh are not uploaded. mesh
// must not be null.
const GlMesh& GlResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto& entry = _meshes[mesh.get()];
    if (!entry.copy || entry.source.lock() != mesh) {
        entry.source = mesh;
        entry.copy = std::make_unique<GlMesh>(*mesh);
    }
    return *entry.copy;
}

// Also rebuilds when the render texture's size has changed. The colour texture's id may then
// differ, so ask again instead of keeping it.
GlRenderTarget& GlResources::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    auto& entry = _targets[texture.get()];
    if (!entry.copy || entry.source.lock() != texture || entry.copy->width() != texture->width() ||
        entry.copy->height() != texture->height()) {
        entry.source = texture;
        entry.copy = std::make_unique<GlRenderTarget>(texture->width(), texture->height());
    }
    return *entry.copy;
}

// Looks a name up among render textures, then in-memory textures, then picture files, so an
// earlier kind hides a later one. An empty name gives white.
unsigned GlResources::TextureFor(std::string_view name) {
    if (name.empty()) {
        return white();
    }
    if (const auto target = RenderTexture::Find(name)) {
        return TargetFor(target).colorTexture();
    }
    if (const auto memory = Texture2D::Find(name)) {
        auto& entry = _memory[memory.get()];
        if (!entry.copy || entry.source.lock() != memory) {
            entry.source = memory;
            entry.copy = std::make_unique<GlTexture>(memory->width(), memory->height(),
                                                     memory->pixels().data());
            entry.version = memory->version();
        } else if (entry.version != memory->version()) {
            // Same texture with a new version: its pixels are uploaded again into the existing
            // copy.
            entry.copy->Update(memory->width(), memory->height(), memory->pixels().data());
            entry.version = memory->version();
        }
        return entry.copy->id();
    }
    auto found = _images.find(name);
    if (found == _images.end()) {
        std::unique_ptr<GlTexture> loaded;
        if (const auto picture = Assets::LoadPicture(std::string(name))) {
            loaded =
                std::make_unique<GlTexture>(picture->width, picture->height, picture->rgba.data());
        }
        // A failed load is stored as null, so the file is not tried again and the name keeps
        // giving white.
        found = _images.emplace(std::string(name), std::move(loaded)).first;
    }
    return found->second ? found->second->id() : white();
}

// Frees the copies whose source no longer exists, which ends references to them from MeshFor and
// TargetFor. Pictures loaded by name have no source to watch and stay cached.
void GlResources::Collect() {
    std::erase_if(_meshes, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(_targets, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(_memory, [](const auto& e) { return e.second.source.expired(); });
}

} // namespace engine
