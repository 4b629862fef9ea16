#pragma once

#include "engine/audio/WavFile.h"

#include <memory>
#include <string>

namespace engine {

// A sound the game can play: its samples, read once from "sounds/<name>.wav" under the asset
// root (the sound generator writes them there at build time).
class AudioClip {
public:
    AudioClip(std::string name, PcmSound sound)
        : _name(std::move(name)), _sound(std::move(sound)) {}

    const std::string& name() const { return _name; }
    const PcmSound& sound() const { return _sound; }
    double length() const { return _sound.seconds(); }

    // The clip of that name, cached; null (with one warning) when the file is missing or broken.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void ClearCache();

private:
    std::string _name;
    PcmSound _sound;
};

} // namespace engine
