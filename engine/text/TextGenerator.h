#pragma once

#include "engine/core/Color.h"
#include "engine/text/Font.h"
#include "engine/text/TextSettings.h"

#include <limits>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One glyph to draw: a quad in the rectangle's space (origin at its bottom-left corner, y up)
// and the glyph's rectangle in the font's atlas (its first row is the glyph's top).
struct TextQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    AtlasRect atlasRect;
    Color color;
};

// A laid-out line: bytes [start, end) of the plain text, drawn `width` wide from `x`.
struct TextLine {
    std::size_t start = 0;
    std::size_t end = 0;
    float x = 0.0f;
    float width = 0.0f;
    float baseline = 0.0f; // y of the baseline in the rectangle's space
    bool rightToLeft = false;
};

// A text laid out in a rectangle.
struct TextLayout {
    std::string plainText;       // the text without its colour tags
    std::vector<TextQuad> quads; // in drawing order
    std::vector<TextLine> lines; // the lines drawn (truncated ones left out)
    int fontSize = 0;            // the size used (after best fit)
    glm::vec2 size{0.0f};        // width of the widest line, height of the drawn lines
    bool truncated = false;      // lines were left out below the rectangle
};

// Lays out text with a font: colour tags, paragraphs ("\n"), right-to-left runs (a paragraph
// takes the direction of its first strong letter; neutral characters between runs of one
// direction join them), greedy wrapping at spaces (a word longer than the line is broken
// between characters), alignment, line spacing, vertical truncation and best fit.
class TextGenerator {
public:
    static TextLayout Generate(Font& font, std::string_view text, const TextSettings& settings,
                               glm::vec2 rectSize);

    // The size the text asks for when not wrapped (or wrapped at `maxWidth`), at its own font
    // size: what layout groups and content fitters read.
    static glm::vec2 PreferredSize(Font& font, std::string_view text, const TextSettings& settings,
                                   float maxWidth = std::numeric_limits<float>::infinity());
};

} // namespace engine
