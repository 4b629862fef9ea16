#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

// One named sound of the game: a sound effect or a music track that the other parts of the game
// start, stop and adjust by its name.
struct Sound {
    std::string name;    // the key the game plays it by ("Coin", "InGameBgrDesert")
    std::string clip;    // the clip's name: "sounds/<clip>.wav" under the asset root
    float volume = 1.0f; // the designers' volume; the source's volume is this or 0 (sound off)
    float pitch = 1.0f;
    bool loop = false;
    bool disabled = false; // never started

    std::shared_ptr<engine::AudioClip> clipData; // loaded from `clip` when not given directly
    engine::Ref<engine::AudioSource> source;     // made for this sound when the manager wakes

    void Reflect(engine::Reflector& r) {
        r.Field("name", name);
        r.Field("clip", clip);
        r.Field("volume", volume);
        r.Field("pitch", pitch);
        r.Field("loop", loop);
        r.Field("disabled", disabled);
    }
};

// The designers' list of named sounds, content "Data/Sounds" (a file without "$type"):
//   {"sounds": [{"name": "Coin", "clip": "Coin", "volume": 0.8}, ...]}
class SoundList : public engine::DataAsset {
public:
    static constexpr const char* DEFAULT_PATH = "Data/Sounds";

    void Reflect(engine::Reflector& r) override { r.Field("sounds", sounds); }

    std::vector<Sound> sounds;
};

// The single owner of the game's sound effects and music: every other part plays, stops or
// adjusts a sound by its name, and nobody else touches the sources. Volumes obey the player's
// sound switch (`Settings::SoundIsActive`): a source plays at its sound's volume while sound is
// on and at 0 while it is off, so a sound started muted becomes audible when sound comes back.
class AudioManager : public engine::Component {
public:
    static AudioManager* instance() { return _instance.get(); }

    // Starts the sound from the beginning at its volume (0 while sound is off); a disabled
    // sound is left alone. A missing name is a warning.
    void Play(std::string_view name);
    void Stop(std::string_view name);
    void StopAll();
    bool IsPlaying(std::string_view name) const;         // false (warning) when missing
    void SetVolume(std::string_view name, float volume); // the source's; the record keeps its own
    float GetVolume(std::string_view name) const; // the record's volume; 0 (warning) if missing
    void SetPitch(std::string_view name, float pitch);
    // After the sound switch changed: every source back to its sound's volume, or 0 when off.
    void Toggle();

    // The sounds, first match wins on a name; filled from `soundList` when the template gives
    // none.
    std::vector<Sound> sounds;
    std::string soundList = SoundList::DEFAULT_PATH;

    const Sound* Find(std::string_view name) const; // nullptr when missing (no warning)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    // Forgets the instance (tests that run several worlds).
    static void ResetInstance() { _instance = {}; }

private:
    Sound* FindOrWarn(std::string_view name);
    const Sound* FindOrWarn(std::string_view name) const;
    void CreateSources();

    static inline engine::Ref<AudioManager> _instance;
};

} // namespace game
