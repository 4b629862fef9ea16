#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace engine {

namespace {

// The words of a line up to a comment: a word that starts with "#" ("F#4" is a note).
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        if (w[0] == '#')
            break;
        words.push_back(w);
    }
    return words;
}

const std::vector<std::string> WAVES = {"sine", "square", "saw", "triangle", "noise"};
const std::vector<std::string> DRUMS = {"kick", "snare", "hat", "clap"};

// A tiny deterministic noise source, so that a recipe always gives the same file.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

float Oscillator(const std::string& wave, double phase, Noise& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine")
        return float(std::sin(2.0 * std::numbers::pi * p));
    if (wave == "square")
        return p < 0.5 ? 0.8f : -0.8f;
    if (wave == "saw")
        return float(2.0 * p - 1.0) * 0.8f;
    if (wave == "triangle")
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    return noise.Next();
}

// One-pole filters, applied in place.
void LowPass(std::vector<float>& s, float cutoff, int rate) {
    if (cutoff <= 0.0f)
        return;
    const float a = 1.0f - std::exp(-2.0f * float(std::numbers::pi) * cutoff / float(rate));
    float y = 0.0f;
    for (float& x : s)
        x = y += a * (x - y);
}
void HighPass(std::vector<float>& s, float cutoff, int rate) {
    if (cutoff <= 0.0f)
        return;
    const float a = std::exp(-2.0f * float(std::numbers::pi) * cutoff / float(rate));
    float previousIn = 0.0f, y = 0.0f;
    for (float& x : s) {
        y = a * (y + x - previousIn);
        previousIn = x;
        x = y;
    }
}

float Envelope(const SoundRecipe::Voice& v, float t) {
    if (t < 0.0f)
        return 0.0f;
    if (t < v.attack)
        return t / std::max(v.attack, 1e-5f);
    t -= v.attack;
    if (t < v.decay)
        return 1.0f + (v.sustain - 1.0f) * t / std::max(v.decay, 1e-5f);
    t -= v.decay;
    if (t < v.hold)
        return v.sustain;
    t -= v.hold;
    if (t < v.release)
        return v.sustain * (1.0f - t / std::max(v.release, 1e-5f));
    return 0.0f;
}

// Adds a voice into the mix from sample offset on.
void RenderVoice(const SoundRecipe::Voice& v, std::vector<float>& mix, std::size_t offset, int rate, Noise& noise) {
    const float length = v.attack + v.decay + v.hold + v.release;
    const std::size_t count = std::size_t(length * float(rate));
    std::vector<float> out(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        const float progress = length > 0.0f ? t / length : 0.0f;
        float frequency = v.startPitch * std::pow(v.endPitch / v.startPitch, progress);
        if (v.vibratoRate > 0.0f)
            frequency *= 1.0f + v.vibratoDepth * std::sin(2.0f * float(std::numbers::pi) * v.vibratoRate * t);
        phase += double(frequency) / rate;
        out[i] = Oscillator(v.wave, phase, noise) * Envelope(v, t) * v.gain;
    }
    LowPass(out, v.lowpass, rate);
    HighPass(out, v.highpass, rate);
    if (mix.size() < offset + count)
        mix.resize(offset + count, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
        mix[offset + i] += out[i];
}

SoundRecipe::Voice DrumVoice(const std::string& kind, float gain) {
    SoundRecipe::Voice v;
    v.gain = gain;
    v.attack = 0.001f;
    v.sustain = 0.0f;
    v.hold = 0.0f;
    v.release = 0.0f;
    if (kind == "kick") {
        v.wave = "sine";
        v.startPitch = 150.0f;
        v.endPitch = 45.0f;
        v.decay = 0.22f;
    } else if (kind == "snare") {
        v.wave = "noise";
        v.decay = 0.16f;
        v.highpass = 900.0f;
        v.gain *= 0.6f;
    } else if (kind == "hat") {
        v.wave = "noise";
        v.decay = 0.04f;
        v.highpass = 6000.0f;
        v.gain *= 0.35f;
    } else {
        v.wave = "noise";
        v.decay = 0.1f;
        v.lowpass = 3000.0f;
        v.highpass = 600.0f;
        v.gain *= 0.5f;
    }
    return v;
}

} // namespace

float SoundRecipe::NoteFrequency(std::string_view note) {
    static constexpr std::string_view NAMES = "C D EF G A B";
    if (note.size() < 2)
        throw std::invalid_argument("bad note");
    const std::size_t letter = NAMES.find(note[0]);
    if (letter == std::string_view::npos || note[0] == ' ')
        throw std::invalid_argument("bad note");
    int semitone = int(letter);
    std::size_t at = 1;
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
        throw std::invalid_argument("bad note");
    const int octave = note[at] - '0';
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0f * std::pow(2.0f, float(fromA4) / 12.0f);
}

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& file) {
    SoundRecipe recipe;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    enum class Section { Top, Voice, Track, Drums } section = Section::Top;
    auto fail = [&](const std::string& what) -> SoundRecipeError {
        return SoundRecipeError(file + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        const std::string& key = w[0];
        auto number_at = [&](std::size_t i, float low, float high) {
            if (i >= w.size())
                throw fail(key + " needs a value");
            float value = 0.0f;
            try {
                std::size_t used = 0;
                value = std::stof(w[i], &used);
                if (used != w[i].size())
                    throw std::invalid_argument(w[i]);
            } catch (const std::exception&) {
                throw fail(key + ": \"" + w[i] + "\" is not a number");
            }
            if (!(value >= low && value <= high))
                throw fail(key + ": " + w[i] + " is outside " + std::to_string(low) + ".." + std::to_string(high));
            return value;
        };
        auto wave_at = [&](std::size_t i) {
            if (i >= w.size() || std::find(WAVES.begin(), WAVES.end(), w[i]) == WAVES.end())
                throw fail("unknown wave \"" + (i < w.size() ? w[i] : std::string()) + "\"");
            return w[i];
        };
        if (key == "music") {
            recipe.music = true;
            section = Section::Top;
        } else if (key == "length") {
            recipe.length = number_at(1, 0.01f, 600.0f);
        } else if (key == "volume") {
            recipe.volume = number_at(1, 0.0f, 1.0f);
        } else if (key == "tempo") {
            recipe.tempo = number_at(1, 20.0f, 400.0f);
        } else if (key == "repeat") {
            recipe.repeat = int(number_at(1, 1.0f, 64.0f));
        } else if (key == "voice") {
            if (recipe.music)
                throw fail("music has tracks, not voices");
            recipe.voices.emplace_back();
            section = Section::Voice;
        } else if (key == "track") {
            if (!recipe.music)
                throw fail("a track belongs to music");
            Track track;
            track.name = w.size() > 1 ? w[1] : "";
            track.wave = wave_at(2);
            track.gain = number_at(3, 0.0f, 1.0f);
            if (w.size() > 5 && w[4] == "lowpass")
                track.lowpass = number_at(5, 10.0f, 20000.0f);
            recipe.tracks.push_back(track);
            section = Section::Track;
        } else if (key == "notes") {
            if (section != Section::Track)
                throw fail("notes belong to a track");
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i] == "|")
                    continue;
                if (w[i] != "." && w[i] != "-") {
                    try {
                        NoteFrequency(w[i]);
                    } catch (const std::exception&) {
                        throw fail("unknown note \"" + w[i] + "\"");
                    }
                }
                recipe.tracks.back().steps.push_back(w[i]);
            }
        } else if (key == "drums") {
            if (!recipe.music)
                throw fail("drums belong to music");
            recipe.drumGain = number_at(1, 0.0f, 1.0f);
            section = Section::Drums;
        } else if (section == Section::Drums && std::find(DRUMS.begin(), DRUMS.end(), key) != DRUMS.end()) {
            Drum drum{key, {}};
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i] == "|")
                    continue;
                if (w[i] != "x" && w[i] != ".")
                    throw fail(key + ": a step is \"x\" or \".\", not \"" + w[i] + "\"");
                drum.hits.push_back(w[i] == "x");
            }
            recipe.drums.push_back(drum);
        } else if (section == Section::Voice) {
            Voice& v = recipe.voices.back();
            if (key == "wave") {
                v.wave = wave_at(1);
            } else if (key == "pitch") {
                v.startPitch = number_at(1, 10.0f, 20000.0f);
                v.endPitch = w.size() > 2 ? number_at(2, 10.0f, 20000.0f) : v.startPitch;
            } else if (key == "start") {
                v.start = number_at(1, 0.0f, 60.0f);
            } else if (key == "attack") {
                v.attack = number_at(1, 0.0f, 60.0f);
            } else if (key == "decay") {
                v.decay = number_at(1, 0.0f, 60.0f);
            } else if (key == "sustain") {
                v.sustain = number_at(1, 0.0f, 1.0f);
            } else if (key == "hold") {
                v.hold = number_at(1, 0.0f, 60.0f);
            } else if (key == "release") {
                v.release = number_at(1, 0.0f, 60.0f);
            } else if (key == "vibrato") {
                v.vibratoRate = number_at(1, 0.0f, 50.0f);
                v.vibratoDepth = number_at(2, 0.0f, 1.0f);
            } else if (key == "lowpass") {
                v.lowpass = number_at(1, 10.0f, 20000.0f);
            } else if (key == "highpass") {
                v.highpass = number_at(1, 10.0f, 20000.0f);
            } else if (key == "gain") {
                v.gain = number_at(1, 0.0f, 4.0f);
            } else {
                throw fail("unknown key \"" + key + "\"");
            }
        } else {
            throw fail("unknown key \"" + key + "\"");
        }
    }
    if (!recipe.music && recipe.voices.empty())
        throw SoundRecipeError(file + ": a sound needs at least one voice");
    if (recipe.music && recipe.tracks.empty() && recipe.drums.empty())
        throw SoundRecipeError(file + ": music needs a track or drums");
    return recipe;
}

float SoundRecipe::Duration() const {
    if (music) {
        std::size_t steps = 0;
        for (const Track& t : tracks)
            steps = std::max(steps, t.steps.size());
        for (const Drum& d : drums)
            steps = std::max(steps, d.hits.size());
        return float(steps) * 15.0f / tempo * float(repeat);
    }
    if (length > 0.0f)
        return length;
    float longest = 0.0f;
    for (const Voice& v : voices)
        longest = std::max(longest, v.duration());
    return longest;
}

PcmSound SoundRecipe::Synthesize(int sampleRate) const {
    const std::size_t total = std::size_t(Duration() * float(sampleRate));
    std::vector<float> mix(total, 0.0f);
    Noise noise;
    if (!music) {
        for (const Voice& v : voices)
            RenderVoice(v, mix, std::size_t(v.start * float(sampleRate)), sampleRate, noise);
    } else {
        const float step = 15.0f / tempo; // a sixteenth note
        std::size_t steps = 0;
        for (const Track& t : tracks)
            steps = std::max(steps, t.steps.size());
        for (const Drum& d : drums)
            steps = std::max(steps, d.hits.size());
        for (int r = 0; r < repeat; ++r) {
            const float base = float(r) * float(steps) * step;
            for (const Track& track : tracks) {
                for (std::size_t i = 0; i < track.steps.size(); ++i) {
                    const std::string& s = track.steps[i];
                    if (s == "." || s == "-")
                        continue;
                    std::size_t held = 1;
                    while (i + held < track.steps.size() && track.steps[i + held] == "-")
                        ++held;
                    Voice v;
                    v.wave = track.wave;
                    v.startPitch = v.endPitch = NoteFrequency(s);
                    v.attack = 0.005f;
                    v.decay = 0.04f;
                    v.sustain = 0.7f;
                    v.hold = std::max(0.0f, float(held) * step - 0.05f);
                    v.release = 0.04f;
                    v.gain = track.gain;
                    v.lowpass = track.lowpass;
                    RenderVoice(v, mix, std::size_t((base + float(i) * step) * float(sampleRate)), sampleRate, noise);
                }
            }
            for (const Drum& drum : drums) {
                for (std::size_t i = 0; i < drum.hits.size(); ++i) {
                    if (drum.hits[i])
                        RenderVoice(DrumVoice(drum.kind, drumGain), mix,
                                    std::size_t((base + float(i) * step) * float(sampleRate)), sampleRate, noise);
                }
            }
        }
    }
    mix.resize(total); // tails past the end are cut, so a loop repeats seamlessly in length
    // Short fades at the ends keep clicks out.
    const std::size_t fade = std::min<std::size_t>(total / 4, std::size_t(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        mix[i] *= k;
        mix[total - 1 - i] *= k;
    }
    float loudest = 0.0f;
    for (float s : mix)
        loudest = std::max(loudest, std::abs(s));
    const float scale = loudest > 0.0f ? volume / loudest : 0.0f;
    PcmSound sound;
    sound.sampleRate = sampleRate;
    sound.channels = 1;
    sound.samples.resize(total);
    for (std::size_t i = 0; i < total; ++i)
        sound.samples[i] = std::int16_t(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return sound;
}

} // namespace engine
