/*
 * Turns a list of interface items into OpenGL draw calls, using one vertex array whose buffers are
 * refilled for each list. Draw asks the batcher for a plan, packs the triangles of the planned
 * items into a single upload, then walks the batches, letting UseStateOf set scissor, blending and
 * texture from the first item of each. Glyph textures are kept per atlas and brought up to date at
 * the moment a batch needs them. Collect shares their used marks with AtlasFor and drops those
 * left unmarked between two calls. Construction, destruction and every call that touches textures
 * or buffers need the OpenGL context to be current.
 */
#include "engine/gl/GlInterface.h"

#include "engine/gl/GlResources.h"
#include "engine/gl/Shader.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

#include <GL/glew.h>

#include <cstddef>

namespace engine {

namespace {

// The attribute offsets in the constructor and the insertion order in Draw must both match this
// layout: 2 + 2 + 4 floats.
constexpr int FLOATS_PER_VERTEX = 8; // position, uv, colour

} // namespace

GlInterface::GlInterface() {
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    // With 4-byte floats a vertex takes 32 bytes: position at byte 0, uv at 8, colour at 16.
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

GlInterface::~GlInterface() {
    for (auto& [atlas, texture] : _atlases) {
        glDeleteTextures(1, &texture.id);
    }
    glDeleteBuffers(1, &_ebo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

unsigned GlInterface::AtlasFor(const GlyphAtlas& atlas) {
    // The lookup inserts a default entry for an atlas not seen before, whose id of 0 marks the
    // texture as still to be created.
    AtlasTexture& texture = _atlases[&atlas];
    texture.used = true;
    const bool fresh = texture.id == 0;
    if (fresh) {
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        // Glyphs are placed at the screen's pixel size: sampled one to one, smoothed at the edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // A changed sizeVersion forces new storage even when width and height are the same as before.
    const bool resized = texture.width != atlas.width() || texture.height != atlas.height() ||
                         texture.sizeVersion != atlas.sizeVersion();
    // A new texture is filled even from a clean atlas: another renderer may have cleared the flag.
    if (fresh || resized || atlas.dirty()) {
        // Rows are one byte a pixel without padding. Under the default alignment of 4, a row 510
        // pixels wide would be read as 512 bytes and the glyphs would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (resized || fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas.pixels().data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), GL_RED,
                            GL_UNSIGNED_BYTE, atlas.pixels().data());
        }
        texture.width = atlas.width();
        texture.height = atlas.height();
        texture.sizeVersion = atlas.sizeVersion();
        // The draw lists hand the atlas out read-only; its owner's flag says only "uploaded".
        const_cast<GlyphAtlas&>(atlas).ClearDirty();
    }
    return texture.id;
}

void GlInterface::UseStateOf(const UiDrawItem& item, const ShaderProgram& program,
                             GlResources& resources) {
    // The scissor stays on from one batch to the next, so an item without a rectangle has to
    // switch it off. glScissor takes a size, not a corner: x from 10 to 110 becomes a width of
    // 100.
    if (const auto scissor = UiScissorOf(item)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor->x0, scissor->y0, scissor->x1 - scissor->x0, scissor->y1 - scissor->y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Additive items add to the colour but leave the framebuffer's alpha as it was. The others
    // accumulate coverage: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (item.additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    unsigned texture = resources.white();
    bool coverage = false;
    switch (item.textureKind) {
    case UiTextureKind::None:
        break;
    case UiTextureKind::Sprite:
    case UiTextureKind::Texture:
        texture = resources.TextureFor(item.texture);
        break;
    case UiTextureKind::FontAtlas:
        if (item.atlas) {
            texture = AtlasFor(*item.atlas);
            coverage = true;
        }
        break;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    program.Set("uCoverage", coverage ? 1.0f : 0.0f);
    program.Set("uMask", item.textureIsMask ? 1.0f : 0.0f);
}

int GlInterface::Draw(const UiDrawList& list, const ShaderProgram& program, GlResources& resources,
                      int width, int height, const ModelDrawer& drawModels) {
    // Returns before any OpenGL call, so the caller's state is untouched in this case.
    if (list.items.empty() || width <= 0 || height <= 0) {
        return 0;
    }
    const UiBatchPlan& plan = _batcher.Plan(list.items, width, height, _batching);

    // Every batch's triangles in one upload, each item's indices moved past the vertices before.
    _vertices.clear();
    _indices.clear();
    _batchIndexStart.clear();
    for (const UiBatch& batch : plan.batches) {
        // Recorded for model batches too, which add no indices, so that this list stays parallel
        // to plan.batches. Batches of 6 indices, models and 12 indices start at 0, 6 and 6.
        _batchIndexStart.push_back(_indices.size());
        if (batch.models) {
            continue;
        }
        for (std::size_t k = batch.first; k < batch.first + batch.count; ++k) {
            const UiDrawItem& item = list.items[plan.order[k]];
            // Taken before the item's own vertices are added: after one quad, 32 floats make a
            // base of 4, and the next item's index 0 becomes 4.
            const auto base = std::uint32_t(_vertices.size() / FLOATS_PER_VERTEX);
            for (const UiVertex& v : item.vertices) {
                _vertices.insert(_vertices.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y,
                                                   v.color.r, v.color.g, v.color.b, v.color.a});
            }
            for (const std::uint32_t index : item.indices) {
                _indices.push_back(base + index);
            }
        }
    }

    // The interface's state, set at the start and again after each run of models.
    const auto begin = [&] {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        program.Use();
        program.Set("uScreenSize", glm::vec2(float(width), float(height)));
        program.Set("_MainTex", 0);
        // UseStateOf and AtlasFor bind to whichever unit is active, and _MainTex reads unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_vao);
        // The vertex array does not remember the GL_ARRAY_BUFFER binding, and the upload below
        // writes to whatever is bound there.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    };
    begin();
    // Filled once for the whole list; begin() after a run of models only binds the buffers again.
    // A list of models alone uploads nothing.
    if (!_indices.empty()) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(float)),
                     _vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(std::uint32_t)),
                     _indices.data(), GL_STREAM_DRAW);
    }
    int draws = 0;
    for (std::size_t b = 0; b < plan.batches.size(); ++b) {
        const UiBatch& batch = plan.batches[b];
        // Stands for its whole batch, whose items must therefore agree in scissor, blending and
        // texture. batch.first is a position in plan.order, not in list.items.
        const UiDrawItem& first = list.items[plan.order[batch.first]];
        if (batch.models) {
            if (drawModels && !first.models.empty()) {
                // An element buffer bound by the callback would otherwise be recorded in this
                // vertex array.
                glBindVertexArray(0);
                draws += drawModels(first);
                begin();
            }
            continue;
        }
        const std::size_t start = _batchIndexStart[b];
        const std::size_t end =
            b + 1 < plan.batches.size() ? _batchIndexStart[b + 1] : _indices.size();
        UseStateOf(first, program, resources);
        // The last argument is a byte offset into the element buffer: a batch starting at index 6
        // begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(end - start), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(start * sizeof(std::uint32_t)));
        ++draws;
    }
    // Face culling stays disabled and the program stays current, so whatever draws next must set
    // both.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return draws;
}

void GlInterface::Collect() {
    // An atlas used since the last call loses its mark and survives; if still unused at the next
    // call, it goes. The key is not dereferenced, since its atlas may no longer exist.
    for (auto it = _atlases.begin(); it != _atlases.end();) {
        if (!it->second.used) {
            // The entry holds the texture's id, so the texture has to be deleted before the entry
            // is erased.
            glDeleteTextures(1, &it->second.id);
            it = _atlases.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace engine
