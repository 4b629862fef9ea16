// rushline-pictures: draws the picture recipes of content/pictures/ (NAME.picture) into the PNG
// files the interface shows (<assets>/<folder>/<picture>.png), with the game's palette.
//
//   rushline-pictures one RECIPE ASSETS_DIR PALETTE_ROOT     one recipe file
//   rushline-pictures build RECIPE_DIR ASSETS_DIR PALETTE_ROOT   every recipe, in file-name order
//
// PALETTE_ROOT is the folder whose Data/Palette.json names the colours ("palette:UiAccent"),
// content/ itself at build time. A broken recipe prints "<file>:<line>: <picture>: <problem>"
// and exits 1, writing none of that file's pictures; usage errors exit 2.

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ColorPalette.h"
#include "engine/assets/PictureRecipe.h"

#include <stb_image_write.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::PictureRecipeError(path.filename().string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside and moved in, so a picture is never left half written.
void WritePng(const engine::Picture& picture, const fs::path& out) {
    fs::create_directories(out.parent_path());
    const fs::path partial = out.string() + ".partial";
    stbi_flip_vertically_on_write(1); // the picture's rows run bottom to top
    if (!stbi_write_png(partial.string().c_str(), picture.width, picture.height, 4,
                        picture.rgba.data(), picture.width * 4)) {
        throw engine::PictureRecipeError(out.string() + ": cannot be written");
    }
    fs::rename(partial, out);
}

// Every picture of the file is drawn before the first is written: a fault leaves the old ones.
int Convert(const fs::path& recipe, const fs::path& assets) {
    const auto palette = [](std::string_view name) -> std::optional<engine::Color> {
        if (const engine::Color* found = engine::ColorPalette::Game().Find(name)) {
            return *found;
        }
        return std::nullopt;
    };
    const engine::PictureRecipe parsed =
        engine::PictureRecipe::Parse(ReadFile(recipe), recipe.filename().string(), palette);
    std::vector<engine::Picture> pictures;
    for (const engine::PictureRecipe::Entry& entry : parsed.pictures) {
        pictures.push_back(engine::PictureRecipe::Draw(entry));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        WritePng(pictures[i], assets / parsed.folder / (parsed.pictures[i].name + ".png"));
    }
    return int(pictures.size());
}

int Usage() {
    std::cerr << "usage: rushline-pictures one RECIPE ASSETS_DIR PALETTE_ROOT | build RECIPE_DIR "
                 "ASSETS_DIR PALETTE_ROOT\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 4 || (args[0] != "one" && args[0] != "build")) {
        return Usage();
    }
    try {
        engine::Assets::SetRoot(args[3]);
        std::vector<fs::path> recipes;
        if (args[0] == "one") {
            recipes.push_back(args[1]);
        } else {
            for (const auto& entry : fs::directory_iterator(args[1])) {
                if (entry.is_regular_file() && entry.path().extension() == ".picture") {
                    recipes.push_back(entry.path());
                }
            }
            std::sort(recipes.begin(), recipes.end());
        }
        int count = 0;
        for (const fs::path& recipe : recipes) {
            count += Convert(recipe, args[2]);
        }
        std::cout << "rushline-pictures: " << count << " pictures from " << recipes.size()
                  << " recipes in " << args[2] << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
