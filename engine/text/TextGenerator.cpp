/*
 * Lays text out in a rectangle as coloured glyph quads, with y running upwards from the bottom
 * edge. Generate strips the tags, picks a size, has BreakLines cut the text into lines, drops
 * lines that do not fit if told to, then shapes and places the remaining lines run by run.
 * SplitRuns serves both passes, first on whole paragraphs for measuring and then on single lines
 * for drawing. Positions in the text are byte offsets into the plain text, which ties lines, glyph
 * clusters and colour spans together.
 */
#include "engine/text/TextGenerator.h"

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A stretch of one direction, in logical byte order.
struct Run {
    std::size_t start;
    std::size_t end;
    bool rightToLeft;
};

enum class Strength { Left, Right, Neutral };

Strength Classify(char32_t cp) {
    if (IsRightToLeftChar(cp)) {
        return Strength::Right;
    }
    return IsNeutralChar(cp) ? Strength::Neutral : Strength::Left;
}

// The first strong character decides. Text without one, such as an empty paragraph, runs left to
// right.
bool ParagraphIsRightToLeft(std::string_view text, std::size_t start, std::size_t end) {
    std::size_t pos = start;
    while (pos < end) {
        const Strength s = Classify(DecodeUtf8(text, pos));
        if (s != Strength::Neutral) {
            return s == Strength::Right;
        }
    }
    return false;
}

// Direction runs of [start, end): neutrals between two strong characters of one direction take
// it; others take the paragraph's.
std::vector<Run> SplitRuns(std::string_view text, std::size_t start, std::size_t end,
                           bool paragraphRtl) {
    struct Char {
        std::size_t pos;
        Strength strength;
    };
    std::vector<Char> chars;
    for (std::size_t pos = start; pos < end;) {
        const std::size_t at = pos;
        chars.push_back({at, Classify(DecodeUtf8(text, pos))});
    }
    std::vector<bool> rtl(chars.size(), paragraphRtl);
    for (std::size_t i = 0; i < chars.size();) {
        if (chars[i].strength != Strength::Neutral) {
            rtl[i] = chars[i].strength == Strength::Right;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < chars.size() && chars[j].strength == Strength::Neutral) {
            ++j;
        }
        bool direction = paragraphRtl;
        // The neutrals from i to j were taken whole, so both neighbours are strong. In a
        // left-to-right paragraph, a space between two right-to-left words joins them into one
        // run, while one between words of different directions goes left to right.
        if (i > 0 && j < chars.size() && chars[i - 1].strength == chars[j].strength) {
            direction = chars[j].strength == Strength::Right;
        }
        for (std::size_t k = i; k < j; ++k) {
            rtl[k] = direction;
        }
        i = j;
    }
    std::vector<Run> runs;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (runs.empty() || runs.back().rightToLeft != rtl[i]) {
            runs.push_back({chars[i].pos, chars[i].pos, rtl[i]});
        }
        runs.back().end = i + 1 < chars.size() ? chars[i + 1].pos : end;
    }
    return runs;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

struct Laid {
    std::vector<TextLine> lines;
    float width = 0.0f;
    float lineStep = 0.0f;
    FontMetrics metrics;
};

// Breaks the plain text into lines at one size, measuring with the shaped advances.
Laid BreakLines(Font& font, const std::string& text, int size, const TextSettings& settings,
                float wrapWidth) {
    Laid laid;
    laid.metrics = font.Metrics(size);
    laid.lineStep = laid.metrics.lineHeight * settings.lineSpacing;
    const bool wrap =
        settings.horizontalOverflow == HorizontalWrapMode::Wrap && std::isfinite(wrapWidth);
    std::vector<float> advance(text.size() + 1, 0.0f); // by cluster start byte
    std::size_t paragraphStart = 0;
    // The `<=` gives an empty text one line, and a text that ends in a line break a last, empty
    // one.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos) {
            paragraphEnd = text.size();
        }
        const bool rtl = ParagraphIsRightToLeft(text, paragraphStart, paragraphEnd);
        for (const Run& run : SplitRuns(text, paragraphStart, paragraphEnd, rtl)) {
            for (const ShapedGlyph& g :
                 font.Shape(text, run.start, run.end - run.start, size, run.rightToLeft)) {
                // Added up, as several glyphs can share a cluster. A ligature's whole advance
                // lands on its first byte, and the bytes after it stay at 0.
                advance[g.cluster] += g.xAdvance;
            }
        }
        // Running sums of the advances, so a line's width costs the same however long it is.
        std::vector<double> before(paragraphEnd - paragraphStart + 1, 0.0);
        for (std::size_t i = paragraphStart; i < paragraphEnd; ++i) {
            // Advances of 5, 0 and 7 give 0, 5, 5, 12, and the width of a stretch is then one
            // subtraction.
            before[i - paragraphStart + 1] = before[i - paragraphStart] + advance[i];
        }
        const auto width = [&](std::size_t a, std::size_t b) {
            while (b > a && IsSpace(text[b - 1])) {
                --b; // spaces at the end of a line take no room
            }
            return static_cast<float>(before[b - paragraphStart] - before[a - paragraphStart]);
        };
        std::size_t lineStart = paragraphStart;
        std::size_t pos = paragraphStart;
        std::size_t lastBreak = std::string::npos; // a line may end here (after spaces)
        while (wrap && pos < paragraphEnd) {
            std::size_t next = pos;
            DecodeUtf8(text, next);
            // Spaces never push a line over the width. The break is noted at the first character
            // after them, so they stay with the line before.
            if (IsSpace(text[pos])) {
                pos = next;
                if (pos < paragraphEnd && !IsSpace(text[pos])) {
                    lastBreak = pos;
                }
                continue;
            }
            // With characters 10 wide and a width of 45, "ab cd" reaches 50 at "d": the line is
            // cut at the noted break, byte 3, and "c" is read again as the start of the next. The
            // small tolerance keeps rounding from breaking a line that just fits.
            if (width(lineStart, next) > wrapWidth + 1e-3f && next - lineStart > 0) {
                std::size_t cut =
                    lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : pos;
                if (cut == lineStart) {
                    cut = next; // not even one character fits: it takes a line of its own
                }
                laid.lines.push_back({lineStart, cut, 0, 0, 0, rtl});
                lineStart = cut;
                lastBreak = std::string::npos;
                pos = cut;
                continue;
            }
            pos = next;
        }
        laid.lines.push_back({lineStart, paragraphEnd, 0, 0, 0, rtl});
        // Walks back over this paragraph's lines only, since `before` covers no other.
        for (std::size_t i = laid.lines.size(); i-- > 0;) {
            TextLine& line = laid.lines[i];
            if (line.start < paragraphStart) {
                break;
            }
            line.width = width(line.start, line.end);
            laid.width = std::max(laid.width, line.width);
        }
        paragraphStart = paragraphEnd + 1;
    }
    return laid;
}

float BlockHeight(const Laid& laid, std::size_t lineCount) {
    if (lineCount == 0) {
        return 0.0f;
    }
    // The descender is negative, so subtracting it adds. Three lines with a step of 20, ascender
    // 15 and descender -4 make 40 + 19 = 59.
    return laid.lineStep * static_cast<float>(lineCount - 1) + laid.metrics.ascender -
           laid.metrics.descender;
}

// Wrapped lines only overflow sideways when a single character is wider than the rectangle.
bool Fits(const Laid& laid, glm::vec2 rect) {
    return BlockHeight(laid, laid.lines.size()) <= rect.y + 1e-3f && laid.width <= rect.x + 1e-3f;
}

} // namespace

TextLayout TextGenerator::Generate(Font& font, std::string_view source,
                                   const TextSettings& settings, glm::vec2 rect) {
    TextLayout out;
    RichText rich = settings.richText ? RichText::Parse(source) : RichText{std::string(source), {}};
    out.plainText = std::move(rich.text);
    const std::string& text = out.plainText;

    int size = std::max(1, settings.fontSize);
    Laid laid;
    if (settings.bestFit) {
        // If the limits are swapped, such as 40 and 10, the search has only 10 to try.
        int low = std::max(1, std::min(settings.minSize, settings.maxSize));
        int high = std::max(low, settings.maxSize);
        size = low;
        laid = BreakLines(font, text, low, settings, rect.x);
        while (low < high) {
            // Rounded up so that the search ends: from 10 and 11 it tries 11, whereas trying 10
            // could fit and leave `low` where it was. `laid` is replaced only along with `size`,
            // and when nothing fits both stay at the smallest size.
            const int mid = (low + high + 1) / 2;
            Laid attempt = BreakLines(font, text, mid, settings, rect.x);
            if (Fits(attempt, rect)) {
                low = mid;
                size = mid;
                laid = std::move(attempt);
            } else {
                high = mid - 1;
            }
        }
    } else {
        laid = BreakLines(font, text, size, settings, rect.x);
    }
    out.fontSize = size;

    std::size_t keep = laid.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        while (keep > 0 && BlockHeight(laid, keep) > rect.y + 1e-3f) {
            --keep;
        }
        out.truncated = keep < laid.lines.size();
    }
    const float blockHeight = BlockHeight(laid, keep);
    const int anchor = static_cast<int>(settings.alignment);
    // The alignment is read as a 3 x 3 table: 5 gives column 2 and row 1, the right edge at middle
    // height.
    const int column = anchor % 3;
    const int row = anchor / 3;
    float top = rect.y;
    if (row == 1) {
        // A block of 40 in a height of 100 starts at 70 and ends at 30.
        top = (rect.y + blockHeight) * 0.5f;
    } else if (row == 2) {
        top = blockHeight;
    }

    float widest = 0.0f;
    for (std::size_t index = 0; index < keep; ++index) {
        TextLine line = laid.lines[index];
        line.baseline = top - laid.metrics.ascender - laid.lineStep * static_cast<float>(index);
        line.x = (rect.x - line.width) * 0.5f * static_cast<float>(column);
        widest = std::max(widest, line.width);
        std::size_t end = line.end;
        // The line's width left these spaces out. In a right-to-left line they would also be drawn
        // first and push the text to the right.
        while (end > line.start && IsSpace(text[end - 1])) {
            --end;
        }
        std::vector<Run> runs = SplitRuns(text, line.start, end, line.rightToLeft);
        if (line.rightToLeft) {
            // The pen moves left to right, so the run read first has to be drawn last. Inside a
            // run, Shape already gives the glyphs in visual order.
            std::reverse(runs.begin(), runs.end());
        }
        float pen = line.x;
        for (const Run& run : runs) {
            for (const ShapedGlyph& g :
                 font.Shape(text, run.start, run.end - run.start, size, run.rightToLeft)) {
                const RasterGlyph& raster = font.Glyph(g.glyph, size);
                if (raster.placed && raster.rect.width > 0) {
                    TextQuad quad;
                    // `min` is the lower left corner: a bearing of 10 and a height of 12 put it 2
                    // below the baseline.
                    quad.min = {pen + g.xOffset + static_cast<float>(raster.bearingX),
                                line.baseline + g.yOffset + static_cast<float>(raster.bearingY) -
                                    static_cast<float>(raster.rect.height)};
                    quad.max = quad.min + glm::vec2(raster.rect.width, raster.rect.height);
                    // Kept in atlas pixels, as a later glyph may still make the atlas grow and
                    // change the texture coordinates.
                    quad.atlasRect = raster.rect;
                    quad.color = rich.ColorAt(g.cluster, settings.color);
                    out.quads.push_back(quad);
                }
                // Outside the test, so spaces and glyphs without room still move the pen.
                pen += g.xAdvance;
            }
        }
        out.lines.push_back(line);
    }
    out.size = {widest, blockHeight};
    return out;
}

glm::vec2 TextGenerator::PreferredSize(Font& font, std::string_view source,
                                       const TextSettings& settings, float maxWidth) {
    const std::string text = settings.richText ? RichText::Parse(source).text : std::string(source);
    // Shares BreakLines with Generate, so both agree on the breaks at `fontSize`; best fit and
    // truncation play no part. An infinite `maxWidth` turns wrapping off.
    const Laid laid = BreakLines(font, text, std::max(1, settings.fontSize), settings, maxWidth);
    return {laid.width, BlockHeight(laid, laid.lines.size())};
}

} // namespace engine
