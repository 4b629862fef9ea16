#include "engine/audio/Audio.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A clip of a given length of a quiet tone.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    PcmSound sound;
    sound.samples.assign(std::size_t(seconds * sound.sampleRate), 1000);
    return std::make_shared<AudioClip>(name, sound);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Open(true);
        Audio::SetListenerVolume(1.0f);
        world.SetFrameTime(0.1);
        audio = &AudioSystem::Of(world);
        Log::SetDiagnosticListener(
            [this](LogLevel, const std::string& line) { warnings.push_back(line); });
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        Log::SetDiagnosticListener({});
        Log::SetListener({});
        world.Shutdown();
        Audio::Close();
        AudioClip::ClearCache();
    }
    AudioSource& Source(std::shared_ptr<AudioClip> clip) {
        auto* source = world.CreateObject("Source")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return *source;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }

    World world;
    AudioSystem* audio = nullptr;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// On the silent driver a source runs for its clip's length (scaled by pitch), loops, pauses and
// stops just as on a device.
TEST_F(AudioTest, SourcesPlayForTheirClipsLengthOnTheSilentDriver) {
    ASSERT_TRUE(Audio::isSilent());
    AudioSource& once = Source(Clip("Coin", 0.45));
    AudioSource& looped = Source(Clip("Loop", 0.3));
    AudioSource& fast = Source(Clip("Fast", 0.45));
    looped.SetLoop(true);
    fast.SetPitch(2.0f);
    once.Play();
    looped.Play();
    fast.Play();
    EXPECT_TRUE(once.isPlaying());
    Frames(3); // 0.3 s
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(fast.isPlaying()); // twice as fast: over after 0.225 s
    EXPECT_NEAR(once.time(), 0.3, 1e-6);
    Frames(2); // 0.5 s
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.2, 1e-6);

    once.Play(); // from the start again
    once.Pause();
    Frames(10);
    EXPECT_TRUE(once.isPaused());
    EXPECT_FALSE(once.isPlaying());
    once.UnPause();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.0, 1e-6);
    once.Stop();
    EXPECT_FALSE(once.isPlaying());
    once.Pause(); // nothing to pause
    EXPECT_FALSE(once.isPaused());

    // Without a clip, or with an empty one, Play does nothing.
    AudioSource& none = Source(nullptr);
    none.Play();
    EXPECT_FALSE(none.isPlaying());
    // Out-of-range volumes and pitches are held to what a device can do.
    none.SetVolume(3.0f);
    none.SetPitch(NAN);
    EXPECT_EQ(none.volume(), 1.0f);
    EXPECT_EQ(none.pitch(), 1.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
    GameObject* object = world.CreateObject("Jingle");
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Clip("Jingle", 1.0));
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

// A new track fades in over the cross-fade while the old one fades out and then stops; the same
// track asked for again goes on without a restart.
TEST_F(AudioTest, MusicLoopsAndCrossFades) {
    const fs::path root =
        fs::temp_directory_path() / ("rushline-audio-" + std::to_string(::getpid()));
    fs::create_directories(root / "sounds");
    for (const char* name : {"MenuBgrMeadow", "InGameBgrMeadow"}) {
        PcmSound sound;
        sound.samples.assign(std::size_t(0.5 * sound.sampleRate), 2000);
        ASSERT_TRUE(WriteWav(root / "sounds" / (std::string(name) + ".wav"), sound));
    }
    Assets::SetRoot(root);

    audio->PlayMusic("MenuBgrMeadow", 0.0f);
    AudioSource* menu = audio->music();
    ASSERT_NE(menu, nullptr);
    Frames(8); // longer than the track: it loops
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_FLOAT_EQ(menu->volume(), 1.0f);

    audio->PlayMusic("InGameBgrMeadow", 1.0f);
    AudioSource* level = audio->music();
    EXPECT_NE(level, menu);
    Frames(4); // 0.4 s into a 1 s fade
    EXPECT_NEAR(level->volume(), 0.4f, 1e-4f);
    EXPECT_NEAR(menu->volume(), 0.6f, 1e-4f);
    Frames(7);
    EXPECT_FLOAT_EQ(level->volume(), 1.0f);
    EXPECT_FALSE(menu->isPlaying());

    const double before = level->time();
    audio->PlayMusic("InGameBgrMeadow", 1.0f);
    EXPECT_EQ(audio->music(), level);
    EXPECT_EQ(level->time(), before);

    audio->StopMusic(0.5f);
    Frames(6);
    EXPECT_FALSE(level->isPlaying());
    EXPECT_EQ(audio->currentMusic(), "");

    // A track without a file, or with a broken one, stays silent and says so once, in an error
    // line naming the file, so that log.txt has it.
    std::ofstream(root / "sounds" / "MenuBgrBroken.wav") << "RIFF";
    for (const char* track : {"MenuBgrNowhere", "MenuBgrBroken"}) {
        audio->PlayMusic(track, 0.0f);
        audio->PlayMusic(track, 0.0f);
        EXPECT_FALSE(audio->music()->isPlaying());
        int mentions = 0;
        for (const std::string& e : errors) {
            mentions += e.find("Sound clip sounds/" + std::string(track) +
                               ".wav cannot be played") != std::string::npos;
        }
        EXPECT_EQ(mentions, 1) << track;
    }
    fs::remove_all(root);
}

TEST_F(AudioTest, MissingDeviceFallsBackToSilenceWithOneWarning) {
    Audio::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    warnings.clear();
    EXPECT_FALSE(Audio::Open(false));
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(Audio::isOpen());
    EXPECT_TRUE(Audio::isSilent());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sounds stay silent"), std::string::npos) << warnings[0];
    // The reason, on one line, for the game to say that sound is off.
    EXPECT_FALSE(Audio::deviceError().empty());
    EXPECT_EQ(Audio::deviceError().find('\n'), std::string::npos) << Audio::deviceError();
    EXPECT_NE(warnings[0].find(Audio::deviceError()), std::string::npos) << warnings[0];
    AudioSource& source = Source(Clip("Click", 0.2));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // The silent driver asked for has no fault to tell.
    Audio::Open(true);
    EXPECT_EQ(Audio::deviceError(), "");
}

// ALSA without its sound card prints lines of its own on standard error while the device opens;
// they go into the log instead, and standard error stays as it was, in use for what follows.
TEST_F(AudioTest, WhatTheSoundLibrariesSayWithoutADeviceGoesIntoTheLog) {
    Audio::Close();
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "NoSuchCardForRushline", 1);
    std::vector<std::string> logged;
    Log::SetListener([&logged](LogLevel, const std::string& line) { logged.push_back(line); });
    ::testing::internal::CaptureStderr();
    const bool opened = Audio::Open(false);
    std::fputs("after the device\n", stderr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetListener({});
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CARD");
    if (opened) {
        GTEST_SKIP() << "this machine's ALSA opens a device without the card (a sound server)";
    }
    EXPECT_EQ(err, "after the device\n");
    EXPECT_FALSE(Audio::deviceError().empty());
    int libraryLines = 0;
    for (const std::string& line : logged) {
        libraryLines += line.find("Sound library: ALSA lib") != std::string::npos;
    }
    EXPECT_GT(libraryLines, 0) << "no ALSA line in the log";
}

TEST(SoundRecipeTest, SweepsEnvelopesAndMusicComeOutAsWritten) {
    const SoundRecipe sweep =
        SoundRecipe::Parse("volume 0.5\nvoice\n wave sine\n pitch 200 800\n attack 0\n decay 0\n "
                           "sustain 1\n hold 1\n release 0\n",
                           "Sweep.sound");
    const PcmSound sound = sweep.Synthesize(22050);
    EXPECT_NEAR(sound.seconds(), 1.0, 1e-3);
    EXPECT_NEAR(sound.peak(), 0.5, 0.01);
    // Rising pitch: more zero crossings in the last tenth than in the first.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            n += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
        }
        return n;
    };
    const std::size_t tenth = sound.samples.size() / 10;
    EXPECT_GT(crossings(sound.samples.size() - tenth, sound.samples.size()),
              3 * crossings(0, tenth));
    // The same recipe gives the same samples, noise included.
    const SoundRecipe noise = SoundRecipe::Parse("voice\n wave noise\n", "Noise.sound");
    EXPECT_EQ(noise.Synthesize().samples, noise.Synthesize().samples);

    // Music: sixteen steps at 120 beats a minute are two seconds, twice over with repeat 2.
    const SoundRecipe music =
        SoundRecipe::Parse("music\ntempo 120\nrepeat 2\ntrack lead square 0.3\nnotes C4 - E4 . G4 "
                           ". . . C5 - - - . . . .\n"
                           "drums 0.5\nkick x . . . x . . . x . . . x . . .\n",
                           "Loop.sound");
    EXPECT_NEAR(music.Synthesize().seconds(), 4.0, 1e-3);
    EXPECT_NEAR(SoundRecipe::NoteFrequency("A4"), 440.0f, 1e-3f);
    EXPECT_NEAR(SoundRecipe::NoteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(SoundRecipe::NoteFrequency("Bb3"), 233.08f, 0.01f);
}

TEST(SoundRecipeTest, MistakesNameTheFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"voice\n wave squar\n", "X.sound:2: unknown wave \"squar\""},
        {"voice\n pitch\n", "X.sound:2: pitch needs a value"},
        {"voice\n sustain 2\n", "X.sound:2: sustain: 2 is outside"},
        {"voice\n colour red\n", "X.sound:2: unknown key \"colour\""},
        {"volume 0.5\n", "X.sound: a sound needs at least one voice"},
        {"music\ntrack lead sine 0.3\nnotes C4 H4\n", "X.sound:3: unknown note \"H4\""},
        {"music\ndrums 0.5\nkick x o\n", "X.sound:3: kick: a step is \"x\" or \".\", not \"o\""},
        {"notes C4\n", "X.sound:1: notes belong to a track"},
        {"music\nvoice\n", "X.sound:2: music has tracks, not voices"},
        {"track lead sine 0.3\n", "X.sound:1: a track belongs to music"},
        {"voice\ndrums 0.5\n", "X.sound:2: drums belong to music"},
        {"music\ntempo 120\n", "X.sound: music needs a track or drums"},
        {"voice\n attack soon\n", "X.sound:2: attack: \"soon\" is not a number"},
        {"music\ndrums 0.5\nwave sine\n", "X.sound:3: unknown key \"wave\""},
        {"music\ntrack lead saw 0.3 lowpass 5\n", "X.sound:2: track: 5 is outside"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SoundRecipe::Parse(text, "X.sound");
            ADD_FAILURE() << text << " was accepted";
        } catch (const SoundRecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(WavFileTest, WrittenFilesReadBackAndBrokenOnesAreRefused) {
    PcmSound sound;
    sound.sampleRate = 44100;
    sound.channels = 2;
    sound.samples = {0, 1, -1, 32767, -32768, 5};
    const std::vector<std::uint8_t> bytes = EncodeWav(sound);
    const PcmSound back = ReadWav(bytes);
    EXPECT_EQ(back.samples, sound.samples);
    EXPECT_EQ(back.sampleRate, 44100);
    EXPECT_EQ(back.channels, 2);

    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 4);
    std::vector<std::uint8_t> eightBit = bytes;
    eightBit[34] = 8;
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{}, "not a WAVE file"},
        {cut, "runs past the end"},
        {eightBit, "only 16-bit PCM"},
        {std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 36), "no sample data"},
    };
    // A stereo file whose data ends inside a frame keeps its whole frames.
    std::vector<std::uint8_t> partial = bytes;
    partial[40] = 10; // the data chunk's size: two frames and one sample
    partial.resize(44 + 10);
    EXPECT_EQ(ReadWav(partial).samples, (std::vector<std::int16_t>{0, 1, -1, 32767}));
    for (const auto& [data, message] : cases) {
        try {
            ReadWav(data);
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace engine
