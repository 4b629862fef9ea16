/*
 * Turns recipe text into layers and paints them into a byte buffer. Parse cuts the text into
 * lines, has Words split each one and hands the words to a LineReader, whose checks throw before a
 * bad value can reach a layer. Paint then goes through the layers in order, asks LayerCoverage how
 * strongly a layer covers each pixel and lets Blend mix the colour in. The painting code does no
 * checks of its own: it divides by sizes and counts that Parse has held to at least 1.
 */
#include "engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

constexpr int MAX_SIZE = 4096;

// A "#" starts a comment only at the head of a word, so "8#9" stays one word. Splitting on white
// space also drops the carriage return of a Windows line ending. A blank or comment line gives an
// empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        if (w[0] == '#') {
            break;
        }
        words.push_back(w);
    }
    return words;
}

// Reads the words of one line as it goes, failing with the file and line.
class LineReader {
public:
    LineReader(std::vector<std::string> words, std::string where)
        : _words(std::move(words)), _where(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw TextureRecipeError(_where + ": " + problem);
    }
    std::size_t left() const { return _words.size() - _at; }
    float Number(const char* what) {
        if (_at >= _words.size()) {
            Fail(std::string("missing ") + what);
        }
        const std::string& word = _words[_at++];
        std::size_t used = 0;
        float value = 0.0f;
        try {
            value = std::stof(word, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stof stops at the first character it cannot use, so "12px" uses 2 of 4 characters and
        // fails here. It also accepts "inf" and "nan", which the finite test turns away. A word
        // that made it throw has `used` at 0, which no word's length equals.
        if (used != word.size() || !std::isfinite(value)) {
            Fail(std::string(what) + " \"" + word + "\" is no number");
        }
        return value;
    }
    int Count(const char* what, int min, int max) {
        const float value = Number(what);
        if (value != std::floor(value) || value < float(min) || value > float(max)) {
            Fail(std::string(what) + " must be a whole number from " + std::to_string(min) +
                 " to " + std::to_string(max));
        }
        return int(value);
    }
    // Zero passes: a glow of 0 selects the plain edge in Coverage.
    float Positive(const char* what) {
        const float value = Number(what);
        if (value < 0.0f) {
            Fail(std::string(what) + " must not be negative");
        }
        return value;
    }
    Color ReadColor() {
        float c[4];
        for (float& channel : c) {
            channel = Number("colour channel");
            if (channel < 0.0f || channel > 1.0f) {
                Fail("colour channels go from 0 to 1");
            }
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    const std::string& Word() {
        if (_at >= _words.size()) {
            Fail("missing a word");
        }
        return _words[_at++];
    }
    void End() const {
        if (_at < _words.size()) {
            Fail("unexpected \"" + _words[_at] + "\"");
        }
    }

private:
    std::vector<std::string> _words;
    std::string _where;
    std::size_t _at = 0;
};

// How much of a line of half-width `half` with a glow of `glow` covers a point `distance`
// pixels from its centre: whole inside, fading linearly across the glow.
float Coverage(float distance, float half, float glow) {
    // With half 1 and glow 4, a distance of 1 gives 1, 3 gives 0.5, and 5 or more gives 0.
    if (distance <= half) {
        return 1.0f;
    }
    if (glow <= 0.0f) {
        return std::clamp(half + 0.5f - distance, 0.0f, 1.0f); // a pixel's worth of smoothing
    }
    return std::clamp(1.0f - (distance - half) / glow, 0.0f, 1.0f);
}

// The distance from pixel centre `p` to the nearest of the edges every `cell` pixels, which
// wrap round the picture's `size`.
float ToNearestEdge(float p, float cell) {
    // With cells of 64 pixels, the centres 0.5 and 63.5 both lie 0.5 from an edge, so a line is
    // drawn on both sides of it.
    const float offset = std::fmod(p, cell);
    return std::min(offset, cell - offset);
}

void Blend(std::uint8_t* pixel, const Color& color, float coverage) {
    const float a = color.a * coverage;
    if (a <= 0.0f) {
        return;
    }
    const float source[3] = {color.r, color.g, color.b};
    // Colours are stored unmultiplied, so each side is weighted by its own alpha and the sum
    // divided by the resulting alpha. White at alpha 0.5 over opaque black gives 0.5, stored as
    // 128; over a fully transparent pixel the source colour comes out undimmed. The old alpha is
    // read before the loop and written after it.
    const float below = pixel[3] / 255.0f;
    const float out = a + below * (1.0f - a);
    for (int c = 0; c < 3; ++c) {
        const float dst = pixel[c] / 255.0f;
        const float value = out > 0.0f ? (source[c] * a + dst * below * (1.0f - a)) / out : 0.0f;
        pixel[c] = std::uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    }
    pixel[3] = std::uint8_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
}

float LayerCoverage(const TextureRecipe::Layer& layer, int x, int y, int width, int height) {
    const float px = float(x) + 0.5f;
    const float py = float(y) + 0.5f;
    if (layer.kind == "fill") {
        return 1.0f;
    }
    if (layer.kind == "grid") {
        const float dx = ToNearestEdge(px, float(width) / float(layer.columns));
        const float dy = ToNearestEdge(py, float(height) / float(layer.rows));
        return Coverage(std::min(dx, dy), layer.width / 2.0f, layer.glow);
    }
    if (layer.kind == "border") {
        // Measured from pixel centres: a width of 2 takes in the centres at 0.5 and 1.5, so
        // exactly two pixels.
        const float d = std::min(std::min(px, float(width) - px), std::min(py, float(height) - py));
        return d <= layer.width ? 1.0f : 0.0f;
    }
    // checker
    const int column = x * layer.columns / width;
    const int row = y * layer.rows / height;
    // Integer division gave the cell: with 8 columns over 256 pixels, x 31 is in column 0 and x 32
    // in column 1. Cells with an odd sum stay as the earlier layers made them.
    return (column + row) % 2 == 0 ? 1.0f : 0.0f;
}

} // namespace

TextureRecipe TextureRecipe::Parse(std::string_view text, const std::string& file) {
    TextureRecipe recipe;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines are skipped, so errors give the line as an editor shows it.
        ++number;
        std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        LineReader read(std::move(words), file + ":" + std::to_string(number));
        const std::string key = read.Word();
        if (key == "size") {
            // A width of 0 means no size yet, since Count accepts nothing below 1 here.
            if (recipe.width > 0) {
                read.Fail("the size is given twice");
            }
            recipe.width = read.Count("width", 1, MAX_SIZE);
            recipe.height = read.Count("height", 1, MAX_SIZE);
            read.End();
            continue;
        }
        if (recipe.width == 0) {
            read.Fail("the recipe starts with its size");
        }
        Layer layer;
        layer.kind = key;
        if (key == "fill") {
            layer.color = read.ReadColor();
        } else if (key == "grid") {
            // No more columns than pixels, so a cell is at least one pixel wide.
            layer.columns = read.Count("columns", 1, recipe.width);
            layer.rows = read.Count("rows", 1, recipe.height);
            layer.width = read.Positive("line width");
            layer.color = read.ReadColor();
            if (read.left() > 0) {
                if (read.Word() != "glow") {
                    read.Fail("a grid ends with \"glow PIXELS\" or nothing");
                }
                layer.glow = read.Positive("glow");
            }
        } else if (key == "border") {
            layer.width = read.Positive("border width");
            layer.color = read.ReadColor();
        } else if (key == "checker") {
            layer.columns = read.Count("columns", 1, recipe.width);
            layer.rows = read.Count("rows", 1, recipe.height);
            layer.color = read.ReadColor();
        } else {
            read.Fail("unknown key \"" + key + "\"");
        }
        read.End();
        recipe.layers.push_back(layer);
    }
    if (recipe.width == 0) {
        throw TextureRecipeError(file + ": no size");
    }
    return recipe;
}

std::vector<std::uint8_t> TextureRecipe::Paint() const {
    // Starts as transparent black, so pixels that no layer covers stay transparent.
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
    for (const Layer& layer : layers) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float coverage = LayerCoverage(layer, x, y, width, height);
                Blend(&pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4],
                      layer.color, coverage);
            }
        }
    }
    return pixels;
}

} // namespace engine
