/*
 * Tests the path from a string to positioned glyph quads: shaping with kerning and joined letters,
 * packing glyph bitmaps into an atlas, stripping colour tags, then wrapping, aligning and fitting
 * lines in a rectangle. Expected positions are mostly derived from the font's own metrics and
 * advances instead of fixed numbers. The layout tests go through one default font, and the
 * right-to-left test relies on its atlas giving a glyph the same place in two layouts. Layout
 * coordinates have y pointing up from the rectangle's bottom edge.
 */
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/TextGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

Font& TheFont() {
    return *Font::Default();
}

// Adds up the advances after shaping, so kerning is included: the sum for a pair may be less than
// the sum for its letters. The last argument asks for left-to-right shaping.
float Advance(const std::string& text, int size = 32) {
    float sum = 0.0f;
    for (const ShapedGlyph& g : TheFont().Shape(text, 0, text.size(), size, false)) {
        sum += g.xAdvance;
    }
    return sum;
}

// Line ranges index the plain text, after tags are removed, not the source string. Trailing spaces
// are trimmed so that the expected lines hold whether or not a line's range includes the spaces at
// its break.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string s = layout.plainText.substr(line.start, line.end - line.start);
        while (!s.empty() && s.back() == ' ') {
            s.pop_back();
        }
        out.push_back(s);
    }
    return out;
}

// Arabic "beh beh beh" and Arabic "salam" in UTF-8.
const std::string BEH3 = "\xD8\xA8\xD8\xA8\xD8\xA8";
const std::string BEH1 = "\xD8\xA8";
const std::string SALAM = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";

} // namespace

TEST(Font, DefaultFaceIsFoundAndMissingFileNamesThePath) {
    EXPECT_FALSE(Font::FindDefaultFile().empty());
    // A plain try block is used because the message has to be inspected: it must name the path
    // that could not be opened.
    try {
        Font font("/nonexistent/Nope.ttf");
        FAIL() << "a missing font must throw";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Nope.ttf"), std::string::npos);
    }
}

TEST(Font, ShapingKernsPairsAndJoinsArabicLetters) {
    // DejaVu Sans kerns "AV": the pair is narrower than its letters apart.
    EXPECT_LT(Advance("AV"), Advance("A") + Advance("V") - 0.5f);
    // Joined Arabic letters take other glyphs than the isolated letter.
    const auto isolated = TheFont().Shape(BEH1, 0, BEH1.size(), 32, true);
    const auto joined = TheFont().Shape(BEH3, 0, BEH3.size(), 32, true);
    ASSERT_EQ(isolated.size(), 1u);
    // Each letter takes two bytes and clusters are byte offsets, so the three letters have
    // clusters 0, 2 and 4, and the third letter is the leftmost glyph.
    ASSERT_EQ(joined.size(), 3u);
    for (const ShapedGlyph& g : joined) {
        EXPECT_NE(g.glyph, isolated[0].glyph);
    }
    // Right-to-left output is in visual order: the first letter comes last.
    EXPECT_EQ(joined.front().cluster, 4u);
    EXPECT_EQ(joined.back().cluster, 0u);
}

TEST(GlyphAtlas, GrowsKeepingPlacedPixelsAndRefusesPastItsLimit) {
    // Starts 32 wide and 16 high and may grow to 32, which leaves room for exactly one more shelf
    // of these glyphs.
    GlyphAtlas atlas(32, 16, 32);
    const std::vector<std::uint8_t> bitmap(10 * 10, 200);
    auto first = atlas.Place(10, 10, bitmap.data(), 10);
    ASSERT_TRUE(first);
    // Cleared here so that the dirty check below can only be satisfied by the second placement.
    atlas.ClearDirty();
    auto second = atlas.Place(10, 10, bitmap.data(), 10);
    ASSERT_TRUE(second);
    EXPECT_TRUE(atlas.dirty());
    EXPECT_EQ(atlas.sizeVersion(), 0);
    // Three bare glyphs would take just 30 of the 32 pixels, so the third one moving to a new
    // shelf shows that space is kept around each.
    EXPECT_TRUE(atlas.Place(10, 10, bitmap.data(), 10)); // a second shelf: the atlas grows
    EXPECT_EQ(atlas.sizeVersion(), 1);
    EXPECT_EQ(atlas.height(), 32);
    // The first glyph's pixels survived the growth.
    EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(first->y + 9) * atlas.width() + first->x + 9],
              200);
    // Column x + 9 is the glyph's last one, so x + 10 lies in the gap beside it and must stay 0.
    // The row is multiplied by the atlas width.
    EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(first->y) * atlas.width() + first->x + 10],
              0);
    EXPECT_TRUE(atlas.Place(10, 10, bitmap.data(), 10));
    EXPECT_FALSE(atlas.Place(10, 10, bitmap.data(), 10)); // 32 x 32 holds four
    // 40 pixels is wider than the limit of 32, so no amount of growth could make room.
    EXPECT_FALSE(atlas.Place(40, 4, bitmap.data(), 40));
}

TEST(RichText, ColourTags) {
    struct Case {
        const char* source;
        const char* plain;
        std::size_t spans;
    };
    // A tag disappears from the plain text only when it is understood; anything else stays as
    // written. An opening tag that is never closed still counts as a span and runs to the end.
    const Case cases[] = {
        {"plain", "plain", 0},
        {"a <color=#FF0000>red</color> b", "a red b", 1},
        {"<color=red>r<color=#00FF0080>g</color>r</color>", "rgr", 2},
        {"<color=nope>x</color>", "<color=nope>x</color>", 0}, // unknown colour shows
        {"x</color>", "x</color>", 0},                         // stray close shows
        {"<b>bold?</b>", "<b>bold?</b>", 0},
        {"open <color=blue>to the end", "open to the end", 1},
        {"a < b", "a < b", 0},
    };
    for (const Case& c : cases) {
        const RichText rich = RichText::Parse(c.source);
        EXPECT_EQ(rich.text, c.plain) << c.source;
        EXPECT_EQ(rich.spans.size(), c.spans) << c.source;
    }
    const RichText nested = RichText::Parse("<color=red>r<color=#00FF0080>g</color>r</color>");
    EXPECT_EQ(nested.ColorAt(0, Color::White()), Color::Red());
    // Character 1 lies in both spans and the inner one wins, alpha included: 0x80 is 128, so 128 /
    // 255. Index 3 is past the end of "rgr" and falls back to the colour passed in.
    EXPECT_EQ(nested.ColorAt(1, Color::White()).a, 128.0f / 255.0f);
    EXPECT_EQ(nested.ColorAt(2, Color::White()), Color::Red());
    EXPECT_EQ(nested.ColorAt(3, Color::White()), Color::White());
}

TEST(TextGenerator, WrapsAtSpacesAndBreaksLongWords) {
    TextSettings s;
    s.fontSize = 20;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Widths are given in multiples of this advance, so the cases do not depend on the font's
    // exact numbers. At 2.5 words, two words and a space fit but a third word does not.
    const float word = Advance("word", 20);
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"word word word", word * 2.5f, {"word word", "word"}},
        {"word word word", word * 1.2f, {"word", "word", "word"}},
        {"word   word", word * 1.2f, {"word", "word"}}, // spaces at a break are not carried
        {"first\n\nthird", 1000.0f, {"first", "", "third"}},
        {"wordwordword", word + 0.5f, {"word", "word", "word"}}, // broken between characters
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextGenerator::Generate(TheFont(), c.text, s, {c.width, 100.0f});
        EXPECT_EQ(LineTexts(layout), c.lines) << c.text << " at " << c.width;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, c.width + 0.01f) << c.text;
        }
    }
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayout one = TextGenerator::Generate(TheFont(), "word word word", s, {word, 100.0f});
    EXPECT_EQ(one.lines.size(), 1u);
    // Wider than three words because the two spaces count as well, and far beyond the rectangle,
    // which is one word wide.
    EXPECT_GT(one.size.x, word * 3);
}

TEST(TextGenerator, AlignsTheBlockInItsRectangle) {
    TextSettings s;
    s.fontSize = 20;
    const glm::vec2 rect{300.0f, 200.0f};
    const FontMetrics m = TheFont().Metrics(20);
    // The descender is negative, below the baseline, so subtracting it adds its depth to the
    // ascender.
    const float height = m.ascender - m.descender;
    struct Case {
        TextAnchor anchor;
        float leftFactor; // of the free width
        // Expected top edge of the line. Centred, the free height 200 - height is split evenly,
        // which puts the top at (200 + height) / 2; at the bottom it is the line's own height.
        float top;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 200.0f},
        {TextAnchor::MiddleCenter, 0.5f, (200.0f + height) / 2},
        {TextAnchor::LowerRight, 1.0f, height},
        {TextAnchor::UpperCenter, 0.5f, 200.0f},
    };
    for (const Case& c : cases) {
        s.alignment = c.anchor;
        const TextLayout layout = TextGenerator::Generate(TheFont(), "Play", s, rect);
        ASSERT_EQ(layout.lines.size(), 1u);
        const TextLine& line = layout.lines[0];
        EXPECT_NEAR(line.x, (rect.x - line.width) * c.leftFactor, 0.01f);
        EXPECT_NEAR(line.baseline + m.ascender, c.top, 0.01f);
        for (const TextQuad& q : layout.quads) {
            // Glyph shapes can reach slightly outside their advances, hence the allowance of 2 on
            // either side.
            EXPECT_GE(q.min.x, line.x - 2.0f);
            EXPECT_LE(q.max.x, line.x + line.width + 2.0f);
        }
    }
}

TEST(TextGenerator, TruncatesLinesBelowTheRectangleAndSpacesLines) {
    TextSettings s;
    s.fontSize = 20;
    const FontMetrics m = TheFont().Metrics(20);
    // Two lines need one step between baselines plus the ascent and depth of a single line, not
    // two full line heights. The extra 1 used below absorbs rounding and is too little for a third
    // line.
    const float twoLines = m.lineHeight + m.ascender - m.descender;
    const TextLayout cut = TextGenerator::Generate(TheFont(), "a\nb\nc", s, {100, twoLines + 1});
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = 2.0f;
    const TextLayout all = TextGenerator::Generate(TheFont(), "a\nb\nc", s, {100, 10});
    ASSERT_EQ(all.lines.size(), 3u);
    EXPECT_FALSE(all.truncated);
    // Baselines go down as y decreases, so the earlier line has the larger value; the spacing of 2
    // multiplies the font's line height.
    EXPECT_NEAR(all.lines[0].baseline - all.lines[1].baseline, 2 * m.lineHeight, 0.01f);
}

TEST(TextGenerator, BestFitTakesTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    const std::string text = "Collect every coin on the road";
    const glm::vec2 rect{200.0f, 60.0f};
    const TextLayout fit = TextGenerator::Generate(TheFont(), text, s, rect);
    EXPECT_GT(fit.fontSize, 8);
    EXPECT_LT(fit.fontSize, 60);
    EXPECT_FALSE(fit.truncated);
    EXPECT_LE(fit.size.y, rect.y);
    TextSettings fixed = s;
    fixed.bestFit = false;
    // One size up must be too tall, which proves that the fitted size is the largest and not
    // merely one that fits. Overflow keeps every line, so the measured height is not cut to the
    // rectangle.
    fixed.fontSize = fit.fontSize + 1;
    fixed.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(TextGenerator::Generate(TheFont(), text, fixed, rect).size.y, rect.y);
    // A short text gets the largest size; an impossible one the smallest.
    EXPECT_EQ(TextGenerator::Generate(TheFont(), "Go", s, {400, 400}).fontSize, 60);
    // When even the minimum does not fit, the search settles on minSize instead of going below it
    // or failing.
    EXPECT_EQ(TextGenerator::Generate(TheFont(), text, s, {20, 5}).fontSize, 8);
}

TEST(TextGenerator, RightToLeftLineRunsFromTheRightAndKeepsNumbersInOrder) {
    TextSettings s;
    s.fontSize = 24;
    s.alignment = TextAnchor::UpperRight;
    // "salam 42 salam": an Arabic paragraph with a number inside.
    const std::string text = SALAM + " 42 " + SALAM;
    const TextLayout layout = TextGenerator::Generate(TheFont(), text, s, {400, 100});
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    EXPECT_NEAR(layout.lines[0].x + layout.lines[0].width, 400.0f, 0.01f);
    // Find the quads by their source bytes through a second layout of the pieces: the first
    // word ends up right of the number, and "4" left of "2".
    const float firstWord = Advance(SALAM, 24);
    // Without any quads the search below would leave rightmost at 0 and give a misleading failure.
    ASSERT_FALSE(layout.quads.empty());
    float rightmost = 0.0f;
    for (const TextQuad& q : layout.quads) {
        rightmost = std::max(rightmost, q.max.x);
    }
    EXPECT_GT(rightmost, 400.0f - 3.0f);
    // Laid out alone only to learn where "4" and "2" sit in the atlas. The font size must stay the
    // same as above, since a glyph at another size has a different bitmap.
    const TextLayout digits = TextGenerator::Generate(TheFont(), "42", s, {400, 100});
    ASSERT_EQ(digits.quads.size(), 2u);
    std::vector<float> digitX;
    for (const TextQuad& q : layout.quads) {
        // The atlas position serves as the glyph's identity, because a quad does not say which
        // character it came from.
        if (q.atlasRect.x == digits.quads[0].atlasRect.x &&
            q.atlasRect.y == digits.quads[0].atlasRect.y) {
            digitX.push_back(q.min.x); // "4"
        }
        if (q.atlasRect.x == digits.quads[1].atlasRect.x &&
            q.atlasRect.y == digits.quads[1].atlasRect.y) {
            digitX.push_back(q.min.x); // "2"
        }
    }
    ASSERT_EQ(digitX.size(), 2u);
    EXPECT_LT(digitX[0], digitX[1]);
    // The first word fills the rightmost firstWord units of the line, so the number has to lie to
    // the left of that.
    EXPECT_LT(digitX[1], 400.0f - firstWord);
}

TEST(TextGenerator, PreferredSizeMatchesTheLayoutAndColoursFollowTags) {
    TextSettings s;
    s.fontSize = 18;
    s.color = Color::Gray();
    const std::string text = "Score <color=#FFFF00>120</color>\nBest 300";
    const glm::vec2 preferred = TextGenerator::PreferredSize(TheFont(), text, s);
    // PreferredSize is given no rectangle, so wrapping is switched off here to match: at a width
    // of 1 the text would otherwise break between characters.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayout layout = TextGenerator::Generate(TheFont(), text, s, {1, 1000});
    EXPECT_NEAR(preferred.x, layout.size.x, 0.01f);
    EXPECT_NEAR(preferred.y, layout.size.y, 0.01f);
    int yellow = 0;
    int gray = 0;
    for (const TextQuad& q : layout.quads) {
        // Each comparison adds 1 or 0, so the totals count quads by colour; untagged text takes
        // the colour from the settings.
        yellow += q.color == Color(1, 1, 0, 1);
        gray += q.color == Color::Gray();
    }
    EXPECT_EQ(yellow, 3);
    // That is 5 + 4 + 3 quads, with the three yellow digits counted apart.
    EXPECT_EQ(gray, 12); // "Score" + "Best" + "300": spaces draw nothing
    EXPECT_TRUE(TheFont().atlas().dirty());
}
