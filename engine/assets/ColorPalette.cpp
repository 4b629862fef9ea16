/*
 * Looks colours up by name in one palette asset that is loaded on demand, and reads and checks
 * that asset. Get and GetOr both go through Game and then Find; they differ in that Get throws for
 * an unknown name while GetOr returns the caller's fallback. Find answers only once Reflect has
 * run to its end.
 */
#include "engine/assets/ColorPalette.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"

#include <set>

namespace engine {

void PaletteColor::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("color", color);
}

const Color* ColorPalette::Find(std::string_view name) const {
    if (!_complete) {
        return nullptr;
    }
    for (const PaletteColor& entry : colors) {
        if (entry.name == name) {
            // Points into colors, so it holds only until that vector changes.
            return &entry.color;
        }
    }
    return nullptr;
}

const ColorPalette& ColorPalette::Game() {
    // Registered here rather than by a layer's registration function: the palette is read by
    // the field reader itself, for every layer, and errors should name it by its own name.
    static const bool registered = (RegisterDataAsset<ColorPalette>("ColorPalette"), true);
    (void)registered;
    return *Assets::Load<ColorPalette>(CONTENT_PATH);
}

Color ColorPalette::Get(std::string_view name) {
    if (const Color* found = Game().Find(name)) {
        return *found;
    }
    throw AssetError(std::string(CONTENT_PATH) + ".json", "", "",
                     "no colour \"" + std::string(name) + "\" in the palette");
}

Color ColorPalette::GetOr(std::string_view name, const Color& fallback) {
    // Checked first, so a game without a palette file gets the fallback with no load attempted;
    // the catch below covers a file that exists but fails to load.
    if (!Assets::Exists(std::string(CONTENT_PATH) + ".json")) {
        return fallback;
    }
    try {
        const Color* found = Game().Find(name);
        return found ? *found : fallback;
    } catch (const AssetError&) {
        return fallback;
    }
}

void ColorPalette::Reflect(Reflector& r) {
    // Stays false if a Fail below throws, so Find returns null for a palette with a bad entry.
    _complete = false;
    r.Field("colors", colors);
    if (r.IsReading()) {
        std::set<std::string_view> seen;
        for (const PaletteColor& entry : colors) {
            if (entry.name.empty()) {
                r.Fail("a palette colour needs a name");
            }
            if (!seen.insert(entry.name).second) {
                r.Fail("the colour \"" + entry.name + "\" is named twice");
            }
        }
    }
    _complete = true;
}

} // namespace engine
