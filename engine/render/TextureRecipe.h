#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A recipe that names something wrong, with the file and line: "FinishGrid.texture:3: grid
// takes 3 numbers and a colour".
class TextureRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture described as text, painted by Paint into RGBA pixels (rows top to bottom, as image
// files keep them). The build makes the game's procedural textures from these, so that no
// picture is drawn by hand. Lines are "key value..." with "#" comments; after `size`, each line
// paints over what the lines before it left (alpha blended), so the order is the layering:
//
//   size 256 256                  width and height in pixels, 1 to 4096; the first line
//   fill R G B A                  the whole picture (colours are four numbers, 0 to 1)
//   grid COLUMNS ROWS WIDTH R G B A [glow PIXELS]
//                                 lines between COLUMNS x ROWS cells, WIDTH pixels wide and
//                                 centred on the cells' edges, which wrap round, so the picture
//                                 tiles; a glow fades them out over PIXELS more on each side
//   border WIDTH R G B A          a frame WIDTH pixels wide along the picture's edges
//   checker COLUMNS ROWS R G B A  every other cell of COLUMNS x ROWS, from the top left one
struct TextureRecipe {
    struct Layer {
        std::string kind; // fill, grid, border, checker
        int columns = 1;
        int rows = 1;
        float width = 0.0f;
        float glow = 0.0f;
        Color color = Color::White();
    };

    int width = 0;
    int height = 0;
    std::vector<Layer> layers;

    // Reads a recipe; `file` names it in errors.
    static TextureRecipe Parse(std::string_view text, const std::string& file);
    // The picture, width x height x 4 bytes.
    std::vector<std::uint8_t> Paint() const;
};

} // namespace engine
