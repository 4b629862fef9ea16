// rushline-sounds: turns the sound recipes of content/sounds/ (NAME.sound) into the WAV files the
// game plays (NAME.wav).
//
//   rushline-sounds build RECIPE_DIR OUT_DIR   every recipe, in file-name order
//   rushline-sounds one RECIPE OUT.wav         one recipe
//
// A broken recipe prints "<file>:<line>: <problem>" and exits 1; usage errors exit 2.

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavFile.h"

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

// Samples per second for both commands, which share Convert; frequencies up to 11025 Hz can be
// represented.
constexpr int SAMPLE_RATE = 22050;

// Binary mode hands Parse the bytes as stored, with no line-end translation. An empty file gives
// an empty string, which is left for Parse to judge.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::SoundRecipeError(path.filename().string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Convert(const fs::path& recipe, const fs::path& out) {
    // Parsing and synthesis finish before WriteWav is called, so a recipe that fails in either
    // leaves an existing output file alone.
    const engine::SoundRecipe parsed =
        engine::SoundRecipe::Parse(ReadFile(recipe), recipe.filename().string());
    if (!engine::WriteWav(out, parsed.Synthesize(SAMPLE_RATE))) {
        throw engine::SoundRecipeError(out.string() + ": cannot be written");
    }
}

int Usage() {
    std::cerr << "usage: rushline-sounds build RECIPE_DIR OUT_DIR | one RECIPE OUT.wav\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3) {
        return Usage();
    }
    try {
        if (args[0] == "one") {
            Convert(args[1], args[2]);
            return 0;
        }
        // Checked before the file system is touched, so a mistyped command creates no folder.
        if (args[0] != "build") {
            return Usage();
        }
        const fs::path source = args[1], target = args[2];
        std::vector<fs::path> recipes;
        for (const auto& entry : fs::directory_iterator(source)) {
            if (entry.is_regular_file() && entry.path().extension() == ".sound") {
                recipes.push_back(entry.path());
            }
        }
        // Directory iteration has no specified order; sorting makes the same recipe fail first on
        // each run.
        std::sort(recipes.begin(), recipes.end());
        fs::create_directories(target);
        // The first fault ends the loop. If b.sound of a, b and c is broken, a.wav is already
        // written and c.sound is not reached.
        for (const fs::path& recipe : recipes) {
            Convert(recipe, target / (recipe.stem().string() + ".wav"));
        }
        std::cout << "rushline-sounds: " << recipes.size() << " sounds in " << target.string()
                  << "\n";
        return 0;
    } catch (const std::exception& e) {
        // File system errors, such as a missing RECIPE_DIR, end here as well.
        std::cerr << e.what() << "\n";
        return 1;
    }
}
