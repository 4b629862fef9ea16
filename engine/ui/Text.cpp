/*
 * Turns a string and its settings into glyph quads for the UI mesh. Setters store the input, and
 * those that can alter the wanted size mark the canvas for layout; layout() then compares text
 * version, settings, rectangle and scale with those of its cached result and generates again only
 * on a difference. Generation runs in screen pixels and the result is divided back to canvas
 * units. PopulateMesh draws from that cache, while preferredSize measures on its own and leaves it
 * alone. Without a font the text draws nothing and asks for no room.
 */
#include "engine/ui/Text.h"
#include "engine/core/Reflect.h"

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A FontError is logged once per run, however many texts are made, and becomes a null font, which
// the methods below have to check for. Other exceptions pass through.
std::shared_ptr<Font> GameFont() {
    static bool reported = false;
    try {
        return Font::Default();
    } catch (const FontError& e) {
        if (!reported) {
            reported = true;
            Log::Error(std::string("Text: ") + e.what());
        }
        return nullptr;
    }
}

// Colour is left out on purpose: PopulateMesh reads it afresh, so a new colour needs no new
// layout. A setting that does move glyphs must be compared here, or layout() returns a stale
// result.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.richText == b.richText;
}

} // namespace

Text::Text() : _font(GameFont()) {}

Font* Text::font() const {
    return _font.get();
}

void Text::SetText(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    ++_textVersion;
    MarkLayoutDirtyOf(gameObject());
}

TextSettings& Text::settings() {
    // The mark is made before the caller writes. A reference kept and written to later marks
    // nothing, though layout() still sees the new values by comparing them.
    MarkLayoutDirtyOf(gameObject());
    return _settings;
}

void Text::SetFontSize(int size) {
    if (_settings.fontSize != size) {
        _settings.fontSize = size;
        MarkLayoutDirtyOf(gameObject());
    }
}

void Text::SetAlignment(TextAnchor anchor) {
    _settings.alignment = anchor;
}

float Text::pixelScale() const {
    const Canvas* canvas = rectTransform().canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The lower bound also keeps the divisions by scale below away from zero.
    return std::clamp(scale, 0.25f, 8.0f);
}

const TextLayout& Text::layout() const {
    const glm::vec2 size = rectTransform().rect().size();
    if (!_font) {
        _layout = TextLayout{};
        return _layout;
    }
    const float scale = pixelScale();
    if (!_hasLayout || _layoutTextVersion != _textVersion || _layoutSize != size ||
        _layoutScale != scale || !SameSettings(_layoutSettings, _settings)) {
        // Laid out in screen pixels, so glyphs are rasterised at the size they are shown at,
        // then brought back to canvas units.
        TextSettings settings = _settings;
        // White doubles as the sign for "no tag": PopulateMesh takes a quad of another colour as
        // tagged.
        settings.color = Color::White(); // the graphic's colour multiplies untagged text
        // Rounds to whole pixels but never to zero: 14 at scale 1.5 gives 21, while 1 at scale
        // 0.25 rounds to 0 and is raised to 1.
        const auto toPixels = [scale](int units) {
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * scale)));
        };
        settings.fontSize = toPixels(_settings.fontSize);
        settings.minSize = toPixels(_settings.minSize);
        settings.maxSize = toPixels(_settings.maxSize);
        _layout = TextGenerator::Generate(*_font, _text, settings, size * scale);
        // Back to canvas units: at scale 1.5 a quad edge at 30 pixels lands at 20.
        for (TextQuad& q : _layout.quads) {
            q.min /= scale;
            q.max /= scale;
        }
        for (TextLine& line : _layout.lines) {
            line.x /= scale;
            line.width /= scale;
            line.baseline /= scale;
        }
        _layout.size /= scale;
        _layout.fontSize = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(_layout.fontSize) / scale)));
        _layoutTextVersion = _textVersion;
        // Keeps the unscaled settings, since those are what the next call compares; the
        // pixel-sized copy would differ at most scales and force a new layout every time.
        _layoutSettings = _settings;
        _layoutSize = size;
        _layoutScale = scale;
        _hasLayout = true;
    }
    return _layout;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    if (!_font) {
        return;
    }
    const TextLayout& laid = layout();
    const UiRect r = rectTransform().rect();
    const GlyphAtlas& atlas = _font->atlas();
    for (const TextQuad& q : laid.quads) {
        const glm::vec2 uvMin = atlas.UvMin(q.atlasRect);
        const glm::vec2 uvMax = atlas.UvMax(q.atlasRect);
        // Untagged letters take the text's own colour setting times the graphic's colour.
        const bool tagged = q.color != Color::White();
        const Color color = tagged ? q.color : _settings.color;
        // Quad positions count from the rectangle's minimum corner. The v coordinate runs against
        // y: the corners at q.min.y take uvMax.y.
        const UiMeshVertex quad[4] = {
            {r.min() + q.min, {uvMin.x, uvMax.y}, color, tagged},
            {r.min() + glm::vec2(q.max.x, q.min.y), {uvMax.x, uvMax.y}, color, tagged},
            {r.min() + q.max, {uvMax.x, uvMin.y}, color, tagged},
            {r.min() + glm::vec2(q.min.x, q.max.y), {uvMin.x, uvMin.y}, color, tagged},
        };
        mesh.AddConvex(quad);
    }
}

const GlyphAtlas* Text::atlas() const {
    return _font ? &_font->atlas() : nullptr;
}

bool Text::HitsLocalPoint(glm::vec2 local) const {
    return rectTransform().rect().Contains(local);
}

glm::vec2 Text::preferredSize() const {
    if (!_font) {
        return {0.0f, 0.0f};
    }
    // Measured at the pixel size it is drawn at, as the layout is.
    const float scale = pixelScale();
    TextSettings settings = _settings;
    settings.fontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(_settings.fontSize) * scale)));
    glm::vec2 size = TextGenerator::PreferredSize(*_font, _text, settings) / scale;
    const float width = rectTransform().rect().width;
    // The first measurement has no width limit. If it is wider than the rectangle, only the height
    // is measured again with wrapping: a 300 wide line in a 200 wide rectangle still reports 300,
    // with the height it needs at 200. A rectangle without width skips this.
    if (_settings.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0.0f &&
        size.x > width) {
        size.y = TextGenerator::PreferredSize(*_font, _text, settings, width * scale).y / scale;
    }
    return size;
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", _text);
    ++_textVersion; // the field may have been written
    // Settings need no version of their own, as layout() compares them by value.
    r.Field("settings", _settings);
}

} // namespace engine
