#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One named colour of the palette.
struct PaletteColor {
    std::string name; // "AgentBlue"
    Color color = Color::White();

    void Reflect(Reflector& reflector);
};

// The game's colours by name, in one content file ("Data/Palette"), so that every model,
// effect and screen draws from the same few colours and a change of one shade is one edit.
// Any colour field of a template or data asset may be written "palette:AgentBlue". The palette
// itself writes its colours out (a palette entry cannot name another one).
class ColorPalette : public DataAsset {
public:
    static constexpr const char* CONTENT_PATH = "Data/Palette";
    static constexpr std::string_view PREFIX = "palette:";

    std::vector<PaletteColor> colors;

    // The colour of that name, or null when the palette has none.
    const Color* Find(std::string_view name) const;

    // The game's palette (loaded from CONTENT_PATH through the asset cache). Throws AssetError
    // when the file is missing or broken.
    static const ColorPalette& Game();
    // The game's colour of that name; throws AssetError naming the palette when it has none.
    static Color Get(std::string_view name);
    // The game's colour of that name, or `fallback` when there is no palette or no such colour:
    // for code that must draw something even without content (tests, tools).
    static Color GetOr(std::string_view name, const Color& fallback);

    // Fails on a duplicate or empty name, which would make a reference ambiguous.
    void Reflect(Reflector& reflector) override;

private:
    bool _complete = false; // every entry read: lookups during the palette's own reading fail
};

} // namespace engine
