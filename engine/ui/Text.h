#pragma once

#include "engine/text/TextGenerator.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Font;

// A text drawn with the game's font in its rectangle. Untagged text takes the graphic's colour
// times the colour of its settings (white unless a designer sets it); colour tags give their own
// colour (faded with the graphic's alpha and canvas groups).
class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // Changing the settings through this changes what the text asks of layout: its canvas is
    // laid out again.
    TextSettings& settings();
    const TextSettings& settings() const { return _settings; }
    int fontSize() const { return _settings.fontSize; }
    void SetFontSize(int size);
    void SetAlignment(TextAnchor anchor);

    // The layout for the current rectangle, in its canvas units (made again only when something
    // changed). Glyphs are rasterised at the screen's pixel size: the font size times the
    // canvas's scale.
    const TextLayout& layout() const;
    float pixelScale() const;
    Font* font() const;

    void PopulateMesh(UiMesh& mesh) const override;
    UiTextureKind textureKind() const override { return UiTextureKind::FontAtlas; }
    const GlyphAtlas* atlas() const override;
    bool HitsLocalPoint(glm::vec2 local) const override;
    glm::vec2 preferredSize() const override;
    void Reflect(Reflector& r) override;

private:
    std::string _text;
    TextSettings _settings;
    std::shared_ptr<Font> _font;
    // The last layout and what it was made from.
    std::uint64_t _textVersion = 0; // moves on with every change of the text
    mutable TextLayout _layout;
    mutable std::uint64_t _layoutTextVersion = 0;
    mutable TextSettings _layoutSettings;
    mutable glm::vec2 _layoutSize{-1.0f};
    mutable float _layoutScale = 0.0f;
    mutable bool _hasLayout = false;
};

} // namespace engine
