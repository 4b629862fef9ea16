// Arbitrary text as a sound recipe. A recipe is refused with an error naming the file (and the
// line), or parses; one that lasts at most a few seconds is synthesised into as many samples as
// it lasts, no louder than full scale.

#include "engine/audio/SoundRecipe.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SoundRecipe recipe;
    try {
        recipe = engine::SoundRecipe::Parse(text, "Fuzz.sound");
    } catch (const engine::SoundRecipeError& error) {
        if (std::string(error.what()).rfind("Fuzz.sound", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    const float seconds = recipe.Duration();
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        std::abort();
    }
    // Synthesis takes time in proportion to the length; a short sound is enough to cover it.
    if (seconds > 3.0f) {
        return 0;
    }
    const int rate = 8000;
    const engine::PcmSound sound = recipe.Synthesize(rate);
    const double expected = double(seconds) * rate;
    if (std::fabs(double(sound.samples.size()) - expected) > rate * 0.01 + 2 ||
        sound.peak() > 1.0) {
        std::abort();
    }
    return 0;
}
