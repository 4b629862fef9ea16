#pragma once

#include "engine/ui/UiBatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class GlResources;
class GlyphAtlas;
class ShaderProgram;
struct UiDrawItem;
struct UiDrawList;

// Draws the interface's draw lists over what the cameras left: screen-pixel triangles with
// straight-alpha colours, blended without depth, cut to their clip rectangles, textured by a
// picture, a render or memory texture, or a glyph atlas (uploaded whenever it has changed).
// Items are drawn in the batches UiBatcher plans: the picture of the list's order, in as few
// draw calls as the items' overlaps and states allow.
class GlInterface {
public:
    GlInterface();
    ~GlInterface();
    GlInterface(const GlInterface&) = delete;
    GlInterface& operator=(const GlInterface&) = delete;

    // Draws the 3D objects of a Models item (set up for them itself); returns its draw calls.
    using ModelDrawer = std::function<int(const UiDrawItem&)>;

    // Draws one list into the bound framebuffer, whose drawable is width x height pixels; returns
    // the number of draw calls (one a batch, and the models' own). Models items go to drawModels at
    // their place in the list (none given: they are left out). The caller's blending, depth and
    // scissor state is changed.
    int Draw(const UiDrawList& list, const ShaderProgram& program, GlResources& resources,
             int width, int height, const ModelDrawer& drawModels = {});
    // Whether items are merged into batches (on by default); off, each item is a draw call of
    // its own in the list's order, the picture to compare the batched one with.
    void SetBatching(bool batching) { _batching = batching; }
    bool batching() const { return _batching; }
    // Forgets atlas textures that no list has used for a while (their fonts may be gone).
    void Collect();

private:
    struct AtlasTexture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        int sizeVersion = -1;
        bool used = true; // since the last Collect
    };
    unsigned AtlasFor(const GlyphAtlas& atlas);
    // Binds the texture and sets the blending, scissor and sampling switches item draws with.
    void UseStateOf(const UiDrawItem& item, const ShaderProgram& program, GlResources& resources);

    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
    std::vector<float> _vertices;
    std::vector<std::uint32_t> _indices;       // every batch's, rebased onto _vertices
    std::vector<std::size_t> _batchIndexStart; // where each batch's indices begin in _indices
    UiBatcher _batcher;
    bool _batching = true;
    std::map<const GlyphAtlas*, AtlasTexture> _atlases;
};

} // namespace engine
