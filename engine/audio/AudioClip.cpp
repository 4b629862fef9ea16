/*
 * Turns a clip name into a shared, decoded sound, going to the assets only when the name has no
 * entry in the map that Load fills and ClearCache empties.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <exception>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto found = Cache().find(name);
    if (found != Cache().end()) {
        return found->second;
    }
    // Stays null if reading or decoding throws, so callers must check the result.
    std::shared_ptr<AudioClip> clip;
    const std::string path = "sounds/" + name + ".wav";
    try {
        const std::vector<std::uint8_t> bytes = Assets::ReadBytes(path);
        clip = std::make_shared<AudioClip>(name, ReadWav(bytes));
    } catch (const std::exception& e) {
        Log::Error("Sound clip " + path + " cannot be played: " + e.what());
    }
    Cache()[name] = clip; // a failure is remembered too, so that its error line comes once
    return clip;
}

// Clips still held elsewhere live on, but the next Load of their name makes a separate object;
// failed names are tried again.
void AudioClip::ClearCache() {
    Cache().clear();
}

} // namespace engine
