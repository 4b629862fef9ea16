#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A rectangle of the atlas in pixels.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The CPU side of a glyph texture: one 8-bit coverage channel, filled shelf by shelf. The
// renderer uploads `pixels()` when `dirty()` and then calls `ClearDirty()`. When a glyph does
// not fit, the atlas doubles its height up to `maxSize`; rectangles already
// handed out stay valid in pixels, so texture coordinates are taken from the current size at
// draw time (`Uv`).
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxSize = 4096);

    // Copies a coverage bitmap in (rows of `pitch` bytes); nullopt when even the largest atlas
    // is full. A zero-sized bitmap takes no room.
    std::optional<AtlasRect> Place(int width, int height, const std::uint8_t* rows, int pitch);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    bool dirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }
    // Moves on whenever the atlas grows, so a renderer knows to recreate its texture.
    int sizeVersion() const { return _sizeVersion; }

    // Texture coordinates of a rectangle's corners (min at its first row) at the current size.
    glm::vec2 UvMin(const AtlasRect& r) const;
    glm::vec2 UvMax(const AtlasRect& r) const;

    static constexpr int PADDING = 1; // empty pixels around each glyph against bleeding

private:
    bool Grow();

    int _width;
    int _height;
    int _maxSize;
    std::vector<std::uint8_t> _pixels;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    bool _dirty = true;
    int _sizeVersion = 0;
};

} // namespace engine
