// rushline-textures: turns a texture recipe of content/textures/ (NAME.texture) into the PNG
// picture the game draws with (NAME.png).
//
//   rushline-textures one RECIPE OUT.png
//
// A broken recipe prints "<file>:<line>: <problem>" and exits 1; usage errors exit 2.

#include "engine/render/TextureRecipe.h"

#include <stb_image_write.h>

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
        throw engine::TextureRecipeError(path.filename().string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the target and renamed, so that a failed run leaves no half picture.
void Convert(const fs::path& recipe, const fs::path& out) {
    const engine::TextureRecipe parsed =
        engine::TextureRecipe::Parse(ReadFile(recipe), recipe.filename().string());
    const std::vector<std::uint8_t> pixels = parsed.Paint();
    const fs::path partial = out.string() + ".part";
    if (!stbi_write_png(partial.string().c_str(), parsed.width, parsed.height, 4, pixels.data(),
                        parsed.width * 4)) {
        throw engine::TextureRecipeError(out.string() + ": cannot be written");
    }
    fs::rename(partial, out);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || args[0] != "one") {
        std::cerr << "usage: rushline-textures one RECIPE OUT.png\n";
        return 2;
    }
    try {
        Convert(args[1], args[2]);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
