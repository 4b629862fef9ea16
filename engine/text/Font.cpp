/*
 * Opens a font file with FreeType and HarfBuzz and answers for it with shaped runs, line metrics
 * and glyph bitmaps. Shape gives glyph indices and pen movements; Glyph takes such an index,
 * rasterises it once per size and keeps the result in a map beside the atlas. Shape, Metrics and
 * Glyph share one face with one current size, so each calls UseSize before it touches the face.
 * They clamp the size first, which keeps the three in agreement when it is out of range.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace {

int ClampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, Font::MAX_PIXEL_SIZE);
}

// Size 16 and glyph 5 give 16 * 2^32 + 5: the halves cannot overlap, so a glyph has a separate
// entry for each size.
std::uint64_t GlyphKey(std::uint32_t glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | glyph;
}

} // namespace

struct Font::Impl {
    std::filesystem::path file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    int currentSize = 0;
    GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, RasterGlyph> glyphs;
    bool atlasFullReported = false;

    // Takes things down in the reverse order of their making, as the HarfBuzz font uses the face
    // and the face belongs to the library. The null tests matter when the Font constructor throws
    // halfway and leaves later members unset.
    ~Impl() {
        if (buffer) {
            hb_buffer_destroy(buffer);
        }
        if (hbFont) {
            hb_font_destroy(hbFont);
        }
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    // FreeType and HarfBuzz share one face; the size is switched only when it changes.
    void UseSize(int pixelSize) {
        if (pixelSize == currentSize) {
            return;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        // HarfBuzz keeps a scale of its own taken from the face, so without this call it would go
        // on shaping at the old size.
        hb_ft_font_changed(hbFont);
        currentSize = pixelSize;
    }
};

Font::Font(const std::filesystem::path& file) : _impl(std::make_unique<Impl>()) {
    _impl->file = file;
    if (FT_Init_FreeType(&_impl->library) != 0) {
        throw FontError("cannot start the font rasteriser for " + file.string());
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw FontError("font file not found: " + file.string());
    }
    if (FT_New_Face(_impl->library, file.c_str(), 0, &_impl->face) != 0) {
        _impl->face = nullptr;
        throw FontError("cannot read font file: " + file.string());
    }
    if (!FT_IS_SCALABLE(_impl->face)) {
        throw FontError("font file is not scalable: " + file.string());
    }
    _impl->hbFont = hb_ft_font_create_referenced(_impl->face);
    _impl->buffer = hb_buffer_create();
    _impl->UseSize(16);
}

Font::~Font() = default;

std::filesystem::path Font::FindDefaultFile() {
    std::vector<std::filesystem::path> candidates;
    // The first file that exists wins, so a folder set in the environment comes before the
    // system's. A variable set to nothing is passed over.
    if (const char* dir = std::getenv("RUSHLINE_FONT_DIR"); dir && *dir) {
        candidates.emplace_back(std::filesystem::path(dir) / "DejaVuSans.ttf");
    }
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    candidates.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    candidates.emplace_back("/usr/local/share/fonts/DejaVuSans.ttf");
    for (const auto& path : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    return {};
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // If opening throws, the pointer stays null and the next call tries again.
    if (!font) {
        const auto file = FindDefaultFile();
        if (file.empty()) {
            throw FontError("font DejaVuSans.ttf not found (install fonts-dejavu-core)");
        }
        font = std::make_shared<Font>(file);
    }
    return font;
}

std::vector<ShapedGlyph> Font::Shape(std::string_view text, std::size_t start, std::size_t length,
                                     int pixelSize, bool rightToLeft) {
    std::vector<ShapedGlyph> out;
    if (length == 0 || start >= text.size()) {
        return out;
    }
    length = std::min(length, text.size() - start);
    _impl->UseSize(ClampSize(pixelSize));
    hb_buffer_t* buf = _impl->buffer;
    hb_buffer_reset(buf);
    // The reset puts the cluster level back to its default, so it is set again for each run.
    // Clusters count bytes from the start of the whole text, not of the run, which lets
    // TextGenerator index the text with them.
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(start), static_cast<int>(length));
    hb_buffer_set_direction(buf, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is still unset, the script and language, so the direction chosen above
    // stands.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(_impl->hbFont, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buf, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index. Positions are in 64ths of a pixel, so
        // 640 is 10 pixels.
        out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance / 64.0f,
                       positions[i].x_offset / 64.0f, positions[i].y_offset / 64.0f});
    }
    return out;
}

FontMetrics Font::Metrics(int pixelSize) {
    _impl->UseSize(ClampSize(pixelSize));
    const FT_Size_Metrics& m = _impl->face->size->metrics;
    return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

const RasterGlyph& Font::Glyph(std::uint32_t glyph, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    const std::uint64_t key = GlyphKey(glyph, pixelSize);
    if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end()) {
        return it->second;
    }
    RasterGlyph raster;
    _impl->UseSize(pixelSize);
    FT_Face face = _impl->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        raster.bearingX = face->glyph->bitmap_left;
        raster.bearingY = face->glyph->bitmap_top;
        if (auto rect =
                _impl->atlas.Place(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                   bitmap.buffer, bitmap.pitch)) {
            raster.rect = *rect;
            raster.placed = true;
        } else if (!_impl->atlasFullReported) {
            _impl->atlasFullReported = true;
            Log::Warning("Font: the glyph atlas of " + _impl->file.string() +
                         " is full; further glyphs are left out");
        }
    }
    // Stored even when loading or placing failed, so a glyph without a bitmap is not tried again.
    // References into an unordered_map survive later insertions, so the returned one holds as long
    // as the Font does.
    return _impl->glyphs.emplace(key, raster).first->second;
}

GlyphAtlas& Font::atlas() {
    return _impl->atlas;
}

const std::filesystem::path& Font::file() const {
    return _impl->file;
}

} // namespace engine
