#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflect.h"

#include <span>

namespace engine {

// Where a block of text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
std::span<const EnumEntry> EnumNames(TextAnchor);

// What happens to a line longer than the rectangle: broken at spaces, or drawn past the edge.
enum class HorizontalWrapMode { Wrap, Overflow };
std::span<const EnumEntry> EnumNames(HorizontalWrapMode);

// What happens to lines below the rectangle: left out, or drawn past the edge.
enum class VerticalWrapMode { Truncate, Overflow };
std::span<const EnumEntry> EnumNames(VerticalWrapMode);

// How a text is drawn: the designer fields of a user-interface text.
struct TextSettings {
    int fontSize = 14; // pixels of the canvas
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f; // times the font's line height
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size in [minSize, maxSize] at which the text fits its rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool richText = true; // colour tags are read, not shown

    void Reflect(Reflector& r);
};

} // namespace engine
