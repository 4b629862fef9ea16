/*
 * Packs glyph bitmaps left to right on shelves in one row-major byte buffer. Place puts each
 * bitmap after the last one, opens a new shelf below when the row is full and calls Grow when the
 * shelf would pass the bottom. Shelves left behind are not filled again.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(int width, int height, int maxSize)
    : _width(std::max(1, width)), _height(std::max(1, height)), _maxSize(std::max(maxSize, height)),
      _pixels(static_cast<std::size_t>(_width) * _height, 0) {}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height, const std::uint8_t* rows,
                                           int pitch) {
    if (width <= 0 || height <= 0) {
        return AtlasRect{};
    }
    const int w = width + PADDING;
    const int h = height + PADDING;
    // Refused before the loop, as no new shelf or growth could make room.
    if (w > _width || h > _maxSize) {
        return std::nullopt;
    }
    for (;;) {
        if (_shelfX + w > _width) {
            _shelfY += _shelfHeight;
            _shelfX = 0;
            _shelfHeight = 0;
        }
        if (_shelfX + w <= _width && _shelfY + h <= _height) {
            break;
        }
        if (!Grow()) {
            return std::nullopt;
        }
    }
    // The padding lies to the right and below: a 10 x 12 bitmap takes 11 x 13, but its rectangle
    // stays 10 x 12.
    AtlasRect rect{_shelfX, _shelfY, width, height};
    for (int row = 0; row < height; ++row) {
        std::memcpy(&_pixels[static_cast<std::size_t>(rect.y + row) * _width + rect.x],
                    rows + static_cast<std::ptrdiff_t>(row) * pitch,
                    static_cast<std::size_t>(width));
    }
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    _dirty = true;
    return rect;
}

// Only the height grows: shelves keep their full width, so no room is stranded beside them.
bool GlyphAtlas::Grow() {
    if (_height >= _maxSize) {
        return false;
    }
    _height = std::min(_maxSize, _height * 2);
    // The width is unchanged, so the old rows keep their offsets and resizing only adds empty rows
    // at the end.
    _pixels.resize(static_cast<std::size_t>(_width) * _height, 0);
    ++_sizeVersion;
    _dirty = true;
    return true;
}

glm::vec2 GlyphAtlas::UvMin(const AtlasRect& r) const {
    return {static_cast<float>(r.x) / _width, static_cast<float>(r.y) / _height};
}

glm::vec2 GlyphAtlas::UvMax(const AtlasRect& r) const {
    return {static_cast<float>(r.x + r.width) / _width,
            static_cast<float>(r.y + r.height) / _height};
}

} // namespace engine
