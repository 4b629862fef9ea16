#pragma once

#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine {

// A font file that could not be found or read; the text names the file.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One glyph of a shaped run, in visual order, in pixels at the run's size.
struct ShapedGlyph {
    std::uint32_t glyph = 0;   // glyph index in the font
    std::uint32_t cluster = 0; // byte offset of the character it came from
    float xAdvance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

// Vertical measures of a font at a pixel size (descender is negative).
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// A glyph as rasterised at one size: where it sits in the atlas and how it stands on the
// baseline.
struct RasterGlyph {
    AtlasRect rect;
    int bearingX = 0;    // from the pen to the bitmap's left edge
    int bearingY = 0;    // from the baseline up to the bitmap's top edge
    bool placed = false; // false when the atlas had no room left (the glyph is not drawn)
};

// A font face: FreeType rasterises its glyphs into the font's atlas on first use, HarfBuzz
// shapes runs of text (kerning, ligatures, Arabic joining, right-to-left order). Used from the
// main thread only.
class Font {
public:
    explicit Font(const std::filesystem::path& file); // throws FontError
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game's face, DejaVu Sans, opened once; throws FontError when it is not installed.
    static std::shared_ptr<Font> Default();
    // Where DejaVu Sans was found (the asset root's "Fonts" folder, then the system's font
    // folders); empty when nowhere.
    static std::filesystem::path FindDefaultFile();

    // Shapes bytes [start, start + length) of `text` as one run of one direction. The whole
    // text is given as context, so that letters join across the run's edges as they should.
    std::vector<ShapedGlyph> Shape(std::string_view text, std::size_t start, std::size_t length,
                                   int pixelSize, bool rightToLeft);
    FontMetrics Metrics(int pixelSize);
    // The glyph at a size, rasterised into the atlas the first time it is asked for.
    const RasterGlyph& Glyph(std::uint32_t glyph, int pixelSize);

    GlyphAtlas& atlas();
    const std::filesystem::path& file() const;

    static constexpr int MAX_PIXEL_SIZE = 512; // larger sizes are drawn at this one

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
