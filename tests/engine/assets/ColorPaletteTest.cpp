/*
 * Checks colours that data assets name as "palette:Name" and that are looked up in Data/Palette.
 * Each test writes a palette and a swatches asset into a temporary root, loads the swatches and
 * compares either the resolved colours or the text of the fault. Write empties the asset cache, so
 * the next load sees the new files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "TestTypes.h"
#include "engine/assets/ColorPalette.h"

using namespace assets_test;
using engine::AssetError;
using engine::Assets;
using engine::Color;
using engine::ColorPalette;

namespace {

namespace fs = std::filesystem;

// A content folder with the game's palette and a data asset whose colours name it.
class ColorPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        _root = fs::temp_directory_path() /
                ("rushline-palette-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        // Write makes no folders in this fixture, so Data has to exist before the first file.
        fs::create_directories(_root / "Data");
        Assets::SetRoot(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    void Write(const std::string& path, const std::string& text) {
        std::ofstream(_root / path) << text;
        // Comes after the writing, so that neither the old swatches nor the old palette can answer
        // the next load.
        Assets::ClearCache();
    }
    // The message of the fault loading the swatches gives, or "" when they load.
    std::string SwatchesFault() {
        try {
            Assets::Load<Palette>("Data/Swatches");
        } catch (const AssetError& error) {
            return error.what();
        }
        return "";
    }

    // Covers both notations for a colour: hexadecimal text and an array of numbers, here with
    // alpha as the fourth.
    static constexpr const char* PALETTE = R"({"colors": [
        {"name": "AgentBlue", "color": "#2E6BD9"},
        {"name": "ShieldCyan", "color": [0.3, 0.9, 1, 0.35]}]})";
    fs::path _root;
};

TEST_F(ColorPaletteTest, ColourFieldsNameThePalettesColours) {
    Write("Data/Palette.json", PALETTE);
    Write(
        "Data/Swatches.json",
        R"({"$type": "Palette", "colors": ["palette:ShieldCyan", "#FF0000", "palette:AgentBlue"]})");
    const auto swatches = Assets::Load<Palette>("Data/Swatches");
    ASSERT_EQ(swatches->colors.size(), 3u);
    EXPECT_EQ(swatches->colors[0], Color(0.3f, 0.9f, 1.0f, 0.35f)); // alpha included
    EXPECT_EQ(swatches->colors[2], ColorPalette::Get("AgentBlue"));
    // The green byte of #2E6BD9 is 0x6B, or 107, and 107 / 255 is about 0.42.
    EXPECT_NEAR(swatches->colors[2].g, 0x6B / 255.0f, 1e-6f);
    EXPECT_EQ(ColorPalette::GetOr("Nope", Color::White()), Color::White());
}

// A wrong name is blamed on the swatch field that uses it, a broken or absent palette on the
// palette's own file. The last row shows that an entry of the palette cannot refer to another
// entry.
TEST_F(ColorPaletteTest, AFaultNamesTheFieldOrThePaletteEntry) {
    struct Case {
        const char* what;
        const char* palette; // null: no palette file
        const char* swatch;
        const char* message;
    } cases[] = {
        {"an unknown name", PALETTE, "palette:AgentBleu",
         "Data/Swatches.json: Palette.colors[0]: no colour \"AgentBleu\" in the palette "
         "Data/Palette"},
        {"no palette at all", nullptr, "palette:AgentBlue",
         "Data/Palette.json: no such data asset"},
        {"a name given twice", R"({"colors": [{"name": "A", "color": "#FFFFFF"},
                                              {"name": "A", "color": "#000000"}]})",
         "palette:A", "Data/Palette.json: ColorPalette: the colour \"A\" is named twice"},
        {"an entry naming another", R"({"colors": [{"name": "A", "color": "#FFFFFF"},
                                                   {"name": "B", "color": "palette:A"}]})",
         "palette:B", "Data/Palette.json: ColorPalette.colors[1].color: no colour \"A\""},
    };
    for (const Case& c : cases) {
        // Removing the file does not touch the cache; the Write of the swatches below does.
        // Without that, the row without a palette could still be served the one before.
        fs::remove(_root / "Data/Palette.json");
        if (c.palette != nullptr) {
            Write("Data/Palette.json", c.palette);
        }
        // Puts the name in as the only colour, which is why the messages speak of colors[0].
        Write("Data/Swatches.json",
              std::string(R"({"$type": "Palette", "colors": [")") + c.swatch + "\"]}");
        const std::string fault = SwatchesFault();
        EXPECT_EQ(fault.substr(0, std::string(c.message).size()), c.message) << c.what;
    }
    // The last palette does hold a valid white "A", yet Red comes back: one bad entry makes the
    // whole palette unusable, and GetOr falls back instead of throwing.
    EXPECT_EQ(ColorPalette::GetOr("A", Color::Red()), Color::Red()); // a broken palette: fallback
}

} // namespace
