/*
 * Gives the text enums their name tables and lists the fields of a text's settings to a Reflector.
 * The EnumNames overloads are chosen by the type of an argument whose value is ignored, so a
 * caller needs only a value of the enum to reach its table.
 */
#include "engine/text/TextSettings.h"

namespace engine {

namespace {

// The numbers follow the enumerator order, row times 3 plus column: MiddleRight is 1 * 3 + 2 = 5.
constexpr EnumEntry ANCHOR_NAMES[] = {
    {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
    {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
    {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8},
};
constexpr EnumEntry HORIZONTAL_NAMES[] = {{"Wrap", 0}, {"Overflow", 1}};
constexpr EnumEntry VERTICAL_NAMES[] = {{"Truncate", 0}, {"Overflow", 1}};

} // namespace

std::span<const EnumEntry> EnumNames(TextAnchor) {
    return ANCHOR_NAMES;
}
std::span<const EnumEntry> EnumNames(HorizontalWrapMode) {
    return HORIZONTAL_NAMES;
}
std::span<const EnumEntry> EnumNames(VerticalWrapMode) {
    return VERTICAL_NAMES;
}

void TextSettings::Reflect(Reflector& r) {
    r.Field("fontSize", fontSize);
    r.Field("color", color);
    r.Field("alignment", alignment);
    r.Field("lineSpacing", lineSpacing);
    r.Field("horizontalOverflow", horizontalOverflow);
    r.Field("verticalOverflow", verticalOverflow);
    r.Field("bestFit", bestFit);
    r.Field("minSize", minSize);
    r.Field("maxSize", maxSize);
    r.Field("richText", richText);
}

} // namespace engine
