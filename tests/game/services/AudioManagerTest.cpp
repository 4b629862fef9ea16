/*
 * Runs the audio manager in a real engine world with generated clips and checks what its sources
 * do. The fixture opens the audio, resets the settings and the manager instance, and collects
 * diagnostic lines as warnings. Most tests build a manager from a short list of sounds, call it by
 * sound name, and then compare the source's volume, pitch and playing state with the record.
 * Settings, the audio, the clip cache and the instance are shared by the whole process, so each
 * test has to leave them reset for the next one.
 */
#include "game/services/AudioManager.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// The samples all hold one constant value, and their number is the length in seconds times the
// sample rate, so no audio file is needed.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds = 1.0) {
    engine::PcmSound sound;
    sound.samples.assign(std::size_t(seconds * sound.sampleRate), 1000);
    return std::make_shared<engine::AudioClip>(name, sound);
}

// The clip is put straight into the record, so the sound does not depend on a file of that name.
Sound Named(const std::string& name, float volume, bool loop = false, bool disabled = false) {
    Sound sound;
    sound.name = name;
    sound.volume = volume;
    sound.loop = loop;
    sound.disabled = disabled;
    sound.clipData = Clip(name);
    return sound;
}

// Each test gets its own world and list of warnings. The state that outlives a test is reset both
// before and after it.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Open(true);
        Settings::Reset();
        AudioManager::ResetInstance();
        // The listener holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes away.
        engine::Log::SetDiagnosticListener(
            [this](engine::LogLevel, const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override {
        engine::Log::SetDiagnosticListener({});
        // The world goes first, so that its sources end while the audio is still open.
        world.Shutdown();
        engine::Audio::Close();
        engine::AudioClip::ClearCache();
        AudioManager::ResetInstance();
        Settings::Reset();
    }

    // A manager with these sounds, woken and started.
    AudioManager& Manager(std::vector<Sound> sounds) {
        engine::GameObject* object = world.CreateObject("Audio");
        // A component added to an active object wakes at once. The object stays inactive until the
        // sounds are in place, because the manager makes its sources from them when it wakes.
        object->SetActive(false);
        auto* manager = object->AddComponent<AudioManager>();
        manager->sounds = std::move(sounds);
        // With soundList emptied the manager holds only the sounds given here, and not the
        // designers' list.
        manager->soundList.clear();
        object->SetActive(true);
        // The first frame starts the manager, which is when a switched-off sound setting takes
        // effect on the sources.
        world.Step();
        return *manager;
    }
    // The name must be in the manager's list, as the result of Find is used unchecked. For a name
    // that occurs twice this is the first one's source.
    static engine::AudioSource& SourceOf(AudioManager& manager, const std::string& name) {
        return *manager.Find(name)->source;
    }

    engine::World world;
    std::vector<std::string> warnings;
};

// The source plays at the record's volume with sound on and at 0 with it off; Toggle after the
// switch brings every source, playing loops included, to its record's volume or to 0, and the
// record's volume is what GetVolume reports whatever the source plays at.
TEST_F(AudioManagerTest, VolumesFollowTheSoundSwitch) {
    // The expected volumes at each stage, for sound on and off at the start. The record's volume
    // is 0.8 throughout.
    struct Case {
        bool soundOn;
        float afterPlay;
        float afterToggleOn; // the switch turned on, then Toggle
        float afterToggleOff;
    };
    for (const Case& c : {Case{true, 0.8f, 0.8f, 0.0f}, Case{false, 0.0f, 0.8f, 0.0f}}) {
        SCOPED_TRACE(c.soundOn ? "sound on" : "sound off");
        // Set before the manager is made, since the manager reads the switch as it starts.
        Settings::SoundIsActive = c.soundOn;
        AudioManager& manager = Manager({Named("InGameBgrDesert", 0.8f, true)});
        engine::AudioSource& music = SourceOf(manager, "InGameBgrDesert");

        manager.Play("InGameBgrDesert");
        EXPECT_TRUE(manager.IsPlaying("InGameBgrDesert"));
        EXPECT_FLOAT_EQ(music.volume(), c.afterPlay);

        // The new volume reaches the source only while sound is on, and the record does not take
        // it over. That is why GetVolume still gives 0.8 and the later Toggle returns to 0.8, not
        // to 0.2.
        manager.SetVolume("InGameBgrDesert", 0.2f);
        EXPECT_FLOAT_EQ(music.volume(), c.soundOn ? 0.2f : 0.0f);
        EXPECT_FLOAT_EQ(manager.GetVolume("InGameBgrDesert"), 0.8f);

        Settings::SoundIsActive = true;
        manager.Toggle();
        EXPECT_FLOAT_EQ(music.volume(), c.afterToggleOn);
        // Muting only sets the volume to 0, so the loop has kept playing and is heard again after
        // Toggle.
        EXPECT_TRUE(manager.IsPlaying("InGameBgrDesert"));
        Settings::SoundIsActive = false;
        manager.Toggle();
        EXPECT_FLOAT_EQ(music.volume(), c.afterToggleOff);

        // The next pass makes another manager, which would remove itself as a second one if this
        // object and the instance stayed.
        engine::DestroyImmediate(&manager.gameObject());
        AudioManager::ResetInstance();
    }
}

// With sound off when the manager starts, every source is muted before anything plays.
TEST_F(AudioManagerTest, StartsMutedWhenSoundIsOff) {
    Settings::SoundIsActive = false;
    AudioManager& manager = Manager({Named("Coin", 0.7f), Named("Win", 1.0f)});
    EXPECT_FLOAT_EQ(SourceOf(manager, "Coin").volume(), 0.0f);
    EXPECT_FLOAT_EQ(SourceOf(manager, "Win").volume(), 0.0f);
    EXPECT_FALSE(SourceOf(manager, "Coin").isPlaying());
    EXPECT_FALSE(SourceOf(manager, "Coin").playOnAwake());
}

// A disabled sound is neither started nor has its volume touched; of two sounds with one name
// only the first is ever used.
TEST_F(AudioManagerTest, DisabledAndDuplicateSounds) {
    AudioManager& manager =
        Manager({Named("Nitro", 0.6f, false, true), Named("Coin", 0.5f), Named("Coin", 0.9f)});
    engine::AudioSource& nitro = SourceOf(manager, "Nitro");
    // A value that is neither the record's 0.6 nor 0, so a change made by Play would show.
    nitro.SetVolume(0.3f);
    manager.Play("Nitro");
    EXPECT_FALSE(nitro.isPlaying());
    EXPECT_FLOAT_EQ(nitro.volume(), 0.3f);

    manager.Play("Coin");
    ASSERT_EQ(manager.sounds.size(), 3u);
    // Taken by index, because Find would return the first of the two Coin sounds both times.
    engine::AudioSource& first = *manager.sounds[1].source;
    engine::AudioSource& second = *manager.sounds[2].source;
    EXPECT_TRUE(first.isPlaying());
    EXPECT_FALSE(second.isPlaying());
    EXPECT_FLOAT_EQ(manager.GetVolume("Coin"), 0.5f);
    manager.SetPitch("Coin", 1.5f);
    EXPECT_FLOAT_EQ(first.pitch(), 1.5f);
    EXPECT_FLOAT_EQ(second.pitch(), 1.0f);

    manager.StopAll();
    EXPECT_FALSE(manager.IsPlaying("Coin"));
    // Neither a disabled sound nor a repeated name counts as unknown, so nothing is reported.
    EXPECT_TRUE(warnings.empty());
}

// Every operation on an unknown name warns with the name and otherwise does nothing.
TEST_F(AudioManagerTest, UnknownNamesWarn) {
    AudioManager& manager = Manager({Named("Coin", 0.5f)});
    manager.Play("Coins");
    manager.Stop("Coins");
    manager.SetVolume("Coins", 1.0f);
    manager.SetPitch("Coins", 2.0f);
    EXPECT_FALSE(manager.IsPlaying("Coins"));
    EXPECT_FLOAT_EQ(manager.GetVolume("Coins"), 0.0f);
    manager.Play("coin"); // names are compared exactly
    // Six calls with Coins and one with coin. The two queries warn as well, besides returning
    // false and 0.
    ASSERT_EQ(warnings.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NE(warnings[i].find("Sound Coins not found!"), std::string::npos) << warnings[i];
    }
    EXPECT_NE(warnings[6].find("Sound coin not found!"), std::string::npos);
    EXPECT_FALSE(SourceOf(manager, "Coin").isPlaying());
}

// The first manager is the instance; a second one removes its object and makes no sources.
TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
    AudioManager& first = Manager({Named("Coin", 0.5f)});
    engine::GameObject* other = world.CreateObject("Audio2");
    other->AddComponent<AudioManager>()->soundList.clear();
    // The reference turns empty when its object is destroyed, where the raw pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> otherRef(other);
    world.Step();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(AudioManager::instance(), &first);
}

// The designers' list names every sound the game plays, and the music tracks loop.
TEST_F(AudioManagerTest, ContentListsTheGamesSounds) {
    const std::filesystem::path root = engine::Assets::Root();
    engine::Assets::SetRoot(RUSHLINE_SOURCE_DIR "/content");
    // The object is active and soundList is left alone, so the manager loads the content list as
    // it wakes, and Find works without a frame being run. The asset root must therefore be set
    // before this.
    engine::GameObject* object = world.CreateObject("Audio");
    auto* manager = object->AddComponent<AudioManager>();
    std::vector<std::string> names = {"StartRace",
                                      "FinishDropdown",
                                      "Win",
                                      "GameOver",
                                      "SwordHit",
                                      "GrenadeLaunch",
                                      "GrenadeExplosion",
                                      "GrenadeRicochet",
                                      "CrateBreak",
                                      "Confetti",
                                      "Coin",
                                      "CoinsFly",
                                      "Nitro",
                                      "Click",
                                      "ShopBgr",
                                      "Purchase"};
    // Five locations with a race track and a menu track each add 10 names to the 16 above.
    for (const char* location : {"Desert", "Meadow", "Night", "Snow", "Tutorial"}) {
        names.push_back(std::string("InGameBgr") + location);
        names.push_back(std::string("MenuBgr") + location);
    }
    for (const std::string& name : names) {
        const Sound* sound = manager->Find(name);
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_TRUE(sound->source) << name;
        // Looping is tied to the name: a sound with Bgr in it must loop, ShopBgr included, and any
        // other must not.
        EXPECT_EQ(sound->loop, name.find("Bgr") != std::string::npos) << name;
    }
    engine::Assets::SetRoot(root);
}

} // namespace
} // namespace game
