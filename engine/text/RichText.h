#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of plain text drawn in a colour given by a tag.
struct ColorSpan {
    std::size_t start = 0; // bytes of the plain text
    std::size_t end = 0;
    Color color;
};

// Text with its colour tags taken out: `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or a named
// colour (`<color=red>`), closed by `</color>`, nested. Anything else that looks like a tag
// (an unknown name, a bad colour, a stray `</color>`) is kept as text, so a typo shows instead
// of eating the line.
struct RichText {
    std::string text;
    std::vector<ColorSpan> spans; // innermost tag wins: later spans override earlier ones

    static RichText Parse(std::string_view source);
    // The colour of the byte at `pos`, or the fallback when no tag covers it.
    Color ColorAt(std::size_t pos, const Color& fallback) const;
};

// "#RRGGBB", "#RRGGBBAA" or one of the named colours (white, black, red, green, blue, yellow,
// orange, grey/gray, cyan, magenta); nullopt otherwise.
std::optional<Color> ParseColorName(std::string_view value);

} // namespace engine
