#include "engine/assets/PictureRecipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A palette of two colours, as the tool reads the game's.
std::optional<Color> TwoColours(std::string_view name) {
    if (name == "Accent") {
        return Color(0.0f, 0.5f, 1.0f);
    }
    if (name == "Ink") {
        return Color(1.0f, 1.0f, 1.0f);
    }
    return std::nullopt;
}

PictureRecipe Parse(const std::string& text) {
    return PictureRecipe::Parse(text, "Test.picture", TwoColours);
}

// The pixel at (x, y) counted from the top left, as the recipe's y runs.
const std::uint8_t* At(const Picture& p, int x, int y) {
    return &p.rgba[(std::size_t(p.height - 1 - y) * std::size_t(p.width) + std::size_t(x)) * 4];
}

// Every fault a designer can type names the file, the line, the picture and what is wrong.
TEST(PictureRecipeTest, FaultsNameTheFileLinePictureAndProblem) {
    const std::string head = "folder Sprites/Test\ngrid 10 10\npixels 10 10\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {head + "picture A\ncirle 5 5 3\n", "Test.picture:5: A: unknown word \"cirle\""},
        {head + "picture A\ncircle 5 5\n",
         "Test.picture:5: A: circle needs 3 numbers (CX CY R), got 2"},
        {head + "picture A\ncircle 5 five 3\n", "circle: \"five\" is not a number"},
        {head + "picture A\ncircle 5 5 0\n", "circle needs a radius above 0"},
        {head + "picture A\ncolor palette:Nope\ncircle 5 5 3\n",
         "A: color: no colour \"Nope\" in the palette"},
        {head + "picture A\ncolor #12345\ncircle 5 5 3\n", "\"#12345\" is not a colour"},
        {head + "circle 5 5 3\n", "Test.picture:4: a shape belongs to a picture"},
        {head + "picture A\ncircle 5 5 3\npicture A\ncircle 5 5 3\n",
         "Test.picture:6: A: a second picture named A"},
        {head + "picture A\n", "Test.picture:4: A: a picture needs at least one shape"},
        {"grid 10 10\npicture A\ncircle 5 5 3\n", "Test.picture: no folder"},
        {"folder ../Outside\npicture A\ncircle 1 1 1\n", "folder needs one relative path"},
        {head + "picture ../A\n", "picture needs one plain name"},
        {"folder Sprites/Test\npixels 4096 16\n", "pixels must be whole numbers from 1 to 2048"},
        {head + "picture A\nhills 0 5 5 4 4 3\n", "hills go from left to right"},
        {head + "picture A\npolygon 1 1 5 5\n", "polygon needs pairs of numbers (X Y), at least 3"},
        {head + "picture A\nsmooth maybe\n", "smooth is on or off"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const PictureRecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got \"" << e.what() << "\", wanted \"" << c.message << "\"";
        }
    }
}

// A picture starts from the settings before the file's first picture, never from the picture
// before it; comments and colours that start with "#" are told apart.
TEST(PictureRecipeTest, PicturesStartFromTheFileSettings) {
    const PictureRecipe recipe = Parse("# the test's pictures\n"
                                       "folder Sprites/Test\n"
                                       "grid 20 10\npixels 40 20\nwidth 3\ncolor palette:Accent\n"
                                       "picture Wide # a comment after a word\n"
                                       "grid 8 8\npixels 16 16\nwidth 1\ncolor #FF000080\n"
                                       "ring 4 4 2\n"
                                       "picture Next\nring 10 5 3\n");
    EXPECT_EQ(recipe.folder, "Sprites/Test");
    ASSERT_EQ(recipe.pictures.size(), 2u);
    const PictureRecipe::Entry& first = recipe.pictures[0];
    EXPECT_EQ(first.width, 16);
    EXPECT_FLOAT_EQ(first.shapes[0].width, 1.0f);
    EXPECT_FLOAT_EQ(first.shapes[0].paint.from.a, 128.0f / 255.0f);
    const PictureRecipe::Entry& next = recipe.pictures[1];
    EXPECT_EQ(next.width, 40);
    EXPECT_EQ(next.height, 20);
    EXPECT_EQ(next.grid, glm::vec2(20.0f, 10.0f));
    EXPECT_FLOAT_EQ(next.shapes[0].width, 3.0f);
    EXPECT_EQ(next.shapes[0].paint.from, Color(0.0f, 0.5f, 1.0f));
}

// Inside is the paint, outside nothing, and the edge in between: what makes a scaled icon
// smooth. The picture's rows run bottom to top, as every picture of the engine keeps them.
TEST(PictureRecipeTest, ShapesAreSmoothAtTheirEdgesAndRowsRunBottomToTop) {
    const PictureRecipe recipe = Parse("folder F\ngrid 40 40\npixels 40 40\ncolor #FF0000\n"
                                       "picture Dot\ncircle 20 20 10.5\n"
                                       "color palette:Ink\nrect 0 0 40 4\n");
    const Picture p = PictureRecipe::Draw(recipe.pictures[0]);
    ASSERT_EQ(p.width, 40);
    ASSERT_EQ(p.rgba.size(), 40u * 40u * 4u);
    EXPECT_EQ(At(p, 20, 20)[0], 255);
    EXPECT_EQ(At(p, 20, 20)[3], 255);
    EXPECT_EQ(At(p, 35, 35)[3], 0);
    // The pixel whose centre is on the outline is half covered.
    const int edge = At(p, 30, 20)[3];
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    // The white band was drawn at the top of the grid: the last rows of the picture.
    EXPECT_EQ(p.rgba[(39u * 40u + 20u) * 4 + 1], 255);
    EXPECT_EQ(p.rgba[(0u * 40u + 20u) * 4 + 3], 0);
}

// Erasing cuts a hole through everything under it; a see-through pixel takes its neighbours'
// colour, so that the rim of a red dot never filters towards black.
TEST(PictureRecipeTest, EraseCutsHolesAndClearPixelsKeepTheNearestColour) {
    const PictureRecipe recipe = Parse("folder F\ngrid 32 32\npixels 32 32\ncolor #FF0000\n"
                                       "picture Donut\ncircle 16 16 12\nerase\ncircle 16 16 5\n");
    const Picture p = PictureRecipe::Draw(recipe.pictures[0]);
    EXPECT_EQ(At(p, 16, 16)[3], 0);
    EXPECT_EQ(At(p, 16, 16)[0], 255) << "the hole keeps the ring's colour";
    EXPECT_EQ(At(p, 16, 8)[3], 255);
    EXPECT_EQ(At(p, 1, 1)[3], 0);
    EXPECT_EQ(At(p, 1, 1)[0], 255) << "the corner took the dot's colour";
    EXPECT_EQ(At(p, 1, 1)[1], 0);
}

// Gradients run from their first colour to their second along their axis; alpha multiplies.
TEST(PictureRecipeTest, GradientsRunBetweenTheirColours) {
    const PictureRecipe recipe = Parse("folder F\ngrid 10 100\npixels 10 100\n"
                                       "picture Sky\ngradient #000000 #FFFFFF 0 0 0 100\n"
                                       "rect 0 0 10 100\n"
                                       "picture Glow\nradial #FFFFFF #FFFFFF00 5 50 40\n"
                                       "alpha 0.5\nrect 0 0 10 100\n");
    const Picture sky = PictureRecipe::Draw(recipe.pictures[0]);
    EXPECT_LT(At(sky, 5, 2)[0], 10);
    EXPECT_NEAR(At(sky, 5, 50)[0], 128, 3);
    EXPECT_GT(At(sky, 5, 97)[0], 245);
    const Picture glow = PictureRecipe::Draw(recipe.pictures[1]);
    EXPECT_NEAR(At(glow, 5, 50)[3], 128, 3);
    EXPECT_EQ(At(glow, 5, 95)[3], 0);
}

// Lines and dots keep one width with round ends; dots fall SPACING apart along the path.
TEST(PictureRecipeTest, LinesHaveRoundEndsAndDotsFollowTheirPath) {
    const PictureRecipe recipe = Parse("folder F\ngrid 60 20\npixels 60 20\nwidth 4\n"
                                       "picture Line\nline 10 10 50 10\n"
                                       "picture Trail\ndots 20 10 10 50 10\n");
    const Picture line = PictureRecipe::Draw(recipe.pictures[0]);
    EXPECT_EQ(At(line, 30, 10)[3], 255);
    EXPECT_EQ(At(line, 30, 14)[3], 0);
    EXPECT_EQ(At(line, 9, 10)[3], 255) << "the round end reaches half the width beyond";
    EXPECT_EQ(At(line, 11, 13)[3], 0);
    const PictureRecipe::Shape& dots = recipe.pictures[1].shapes[0];
    ASSERT_EQ(dots.points.size(), 3u);
    EXPECT_EQ(dots.points[1], glm::vec2(30.0f, 10.0f));
    const Picture trail = PictureRecipe::Draw(recipe.pictures[1]);
    EXPECT_EQ(At(trail, 30, 10)[3], 255);
    EXPECT_EQ(At(trail, 20, 10)[3], 0);
}

} // namespace
} // namespace engine
