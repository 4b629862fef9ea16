#pragma once

#include "engine/audio/WavFile.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A recipe that names something wrong, with the file and line: "Coin.sound:4: unknown wave
// \"squar\"".
class SoundRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sound described as text, turned into samples by Synthesize. Lines are "key value..." with
// "#" comments. A sound effect is one or more voices mixed:
//
//   length 0.3          seconds (default: the longest voice)
//   volume 0.8          peak level of the result, 0..1
//   voice               starts a voice; the keys below belong to it
//   wave square         sine, square, saw, triangle or noise
//   pitch 880 1320      frequency in Hz at the start and the end (an exponential sweep)
//   start 0.05          seconds before the voice begins
//   attack 0.01 / decay 0.1 / sustain 0.4 / hold 0.05 / release 0.2   the envelope
//   vibrato 6 0.02      rate in Hz and depth as a fraction of the pitch
//   lowpass 3000 / highpass 200   one-pole filters, cut-off in Hz
//   gain 0.5            the voice's level in the mix
//
// Music starts with "music" and is built from patterns of steps that loop:
//
//   music
//   tempo 120           beats a minute; a step is a sixteenth note
//   repeat 4            how many times the patterns play
//   track lead square 0.3 [lowpass 2500]   a melodic track: name, wave, level
//   notes C5 . E5 - G5 .                   one step each: a note, "." rest, "-" hold
//   drums 0.6           a drum track at a level; then one line per drum:
//   kick x . . . x . . .
//   snare . . x . / hat x x x x / clap . . . x
struct SoundRecipe {
    struct Voice {
        std::string wave = "sine";
        float startPitch = 440.0f;
        float endPitch = 440.0f;
        float start = 0.0f;
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.6f;
        float hold = 0.1f;
        float release = 0.1f;
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;
        float lowpass = 0.0f;
        float highpass = 0.0f;
        float gain = 1.0f;
        float duration() const { return start + attack + decay + hold + release; }
    };
    struct Track {
        std::string name;
        std::string wave = "square";
        float gain = 0.3f;
        float lowpass = 0.0f;
        std::vector<std::string> steps; // notes ("C5", "F#3"), "." rest, "-" hold
    };
    struct Drum {
        std::string kind; // kick, snare, hat, clap
        std::vector<bool> hits;
    };

    bool music = false;
    float length = 0.0f;
    float volume = 0.8f;
    std::vector<Voice> voices;
    float tempo = 120.0f;
    int repeat = 1;
    std::vector<Track> tracks;
    float drumGain = 0.5f;
    std::vector<Drum> drums;

    static SoundRecipe Parse(std::string_view text, const std::string& file);
    // The samples, mono 16-bit at sampleRate, normalised to the recipe's volume.
    PcmSound Synthesize(int sampleRate = 22050) const;
    // Seconds the result lasts.
    float Duration() const;

    // The frequency of a note name ("A4" is 440 Hz, "C#5", "Bb3"); throws for a bad name.
    static float NoteFrequency(std::string_view note);
};

} // namespace engine
