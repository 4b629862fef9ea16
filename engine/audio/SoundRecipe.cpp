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
        if (w[0] == '#') {
            break;
        }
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

// One sample of the wave at the phase (in turns); noise ignores the phase.
float Oscillator(const std::string& wave, double phase, Noise& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine") {
        return float(std::sin(2.0 * std::numbers::pi * p));
    }
    if (wave == "square") {
        return p < 0.5 ? 0.8f : -0.8f;
    }
    if (wave == "saw") {
        return float(2.0 * p - 1.0) * 0.8f;
    }
    if (wave == "triangle") {
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    return noise.Next();
}

// One-pole filters, applied in place.
void LowPass(std::vector<float>& s, float cutoff, int rate) {
    if (cutoff <= 0.0f) {
        return;
    }
    const float a = 1.0f - std::exp(-2.0f * float(std::numbers::pi) * cutoff / float(rate));
    float y = 0.0f;
    for (float& x : s) {
        x = y += a * (x - y);
    }
}
void HighPass(std::vector<float>& s, float cutoff, int rate) {
    if (cutoff <= 0.0f) {
        return;
    }
    const float a = std::exp(-2.0f * float(std::numbers::pi) * cutoff / float(rate));
    float previousIn = 0.0f, y = 0.0f;
    for (float& x : s) {
        y = a * (y + x - previousIn);
        previousIn = x;
        x = y;
    }
}

// The voice's level t seconds after it starts: up in the attack, down to the sustain level in
// the decay, held, then down to silence in the release.
float Envelope(const SoundRecipe::Voice& v, float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < v.attack) {
        return t / std::max(v.attack, 1e-5f);
    }
    t -= v.attack;
    if (t < v.decay) {
        return 1.0f + (v.sustain - 1.0f) * t / std::max(v.decay, 1e-5f);
    }
    t -= v.decay;
    if (t < v.hold) {
        return v.sustain;
    }
    t -= v.hold;
    if (t < v.release) {
        return v.sustain * (1.0f - t / std::max(v.release, 1e-5f));
    }
    return 0.0f;
}

// Adds a voice into the mix from sample offset on.
void RenderVoice(const SoundRecipe::Voice& v, std::vector<float>& mix, std::size_t offset, int rate,
                 Noise& noise) {
    const float length = v.attack + v.decay + v.hold + v.release;
    const std::size_t count = std::size_t(length * float(rate));
    std::vector<float> out(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        const float progress = length > 0.0f ? t / length : 0.0f;
        float frequency = v.startPitch * std::pow(v.endPitch / v.startPitch, progress);
        if (v.vibratoRate > 0.0f) {
            frequency *= 1.0f + v.vibratoDepth *
                                    std::sin(2.0f * float(std::numbers::pi) * v.vibratoRate * t);
        }
        phase += double(frequency) / rate;
        out[i] = Oscillator(v.wave, phase, noise) * Envelope(v, t) * v.gain;
    }
    LowPass(out, v.lowpass, rate);
    HighPass(out, v.highpass, rate);
    if (mix.size() < offset + count) {
        mix.resize(offset + count, 0.0f);
    }
    for (std::size_t i = 0; i < count; ++i) {
        mix[offset + i] += out[i];
    }
}

// The voice of one drum hit: a falling sine for the kick, filtered noise for the others.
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
    if (note.size() < 2) {
        throw std::invalid_argument("bad note");
    }
    const std::size_t letter = NAMES.find(note[0]);
    if (letter == std::string_view::npos || note[0] == ' ') {
        throw std::invalid_argument("bad note");
    }
    int semitone = int(letter);
    std::size_t at = 1;
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') {
        throw std::invalid_argument("bad note");
    }
    const int octave = note[at] - '0';
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0f * std::pow(2.0f, float(fromA4) / 12.0f);
}

namespace {

// One line of a recipe: its words, and errors that name the recipe file and the line.
class RecipeLine {
public:
    RecipeLine(const std::string& file, int number, std::vector<std::string> words)
        : _file(file), _number(number), _words(std::move(words)) {}

    const std::string& key() const { return _words[0]; }
    std::size_t size() const { return _words.size(); }
    const std::string& operator[](std::size_t i) const { return _words[i]; }

    // "<file>:<line>: <what>".
    SoundRecipeError Error(const std::string& what) const {
        return SoundRecipeError(_file + ":" + std::to_string(_number) + ": " + what);
    }
    // Word i as a number from low to high; an error names the key and the word.
    float Number(std::size_t i, float low, float high) const;
    // Word i as the name of a wave.
    const std::string& Wave(std::size_t i) const;

private:
    const std::string& _file;
    int _number;
    std::vector<std::string> _words; // never empty
};

float RecipeLine::Number(std::size_t i, float low, float high) const {
    if (i >= _words.size()) {
        throw Error(key() + " needs a value");
    }
    const std::string& word = _words[i];
    float value = 0.0f;
    try {
        std::size_t used = 0;
        value = std::stof(word, &used);
        if (used != word.size()) {
            throw std::invalid_argument(word);
        }
    } catch (const std::exception&) {
        throw Error(key() + ": \"" + word + "\" is not a number");
    }
    if (!(value >= low && value <= high)) {
        throw Error(key() + ": " + word + " is outside " + std::to_string(low) + ".." +
                    std::to_string(high));
    }
    return value;
}

const std::string& RecipeLine::Wave(std::size_t i) const {
    if (i >= _words.size() || std::find(WAVES.begin(), WAVES.end(), _words[i]) == WAVES.end()) {
        throw Error("unknown wave \"" + (i < _words.size() ? _words[i] : std::string()) + "\"");
    }
    return _words[i];
}

// A voice key that takes one number, with its bounds.
struct VoiceNumber {
    std::string_view key;
    float SoundRecipe::Voice::*field;
    float low;
    float high;
};

constexpr VoiceNumber VOICE_NUMBERS[] = {
    {"start", &SoundRecipe::Voice::start, 0.0f, 60.0f},
    {"attack", &SoundRecipe::Voice::attack, 0.0f, 60.0f},
    {"decay", &SoundRecipe::Voice::decay, 0.0f, 60.0f},
    {"sustain", &SoundRecipe::Voice::sustain, 0.0f, 1.0f},
    {"hold", &SoundRecipe::Voice::hold, 0.0f, 60.0f},
    {"release", &SoundRecipe::Voice::release, 0.0f, 60.0f},
    {"lowpass", &SoundRecipe::Voice::lowpass, 10.0f, 20000.0f},
    {"highpass", &SoundRecipe::Voice::highpass, 10.0f, 20000.0f},
    {"gain", &SoundRecipe::Voice::gain, 0.0f, 4.0f},
};

// Reads a recipe line by line into a SoundRecipe. The recipe's settings and the lines that
// start a part (music, a voice, a track, the drums) may come anywhere; the other keys belong to
// the part last started: a voice's keys to a voice, notes to a track, drum lines to the drums.
class RecipeReader {
public:
    explicit RecipeReader(SoundRecipe& recipe) : _recipe(recipe) {}

    void Read(const RecipeLine& line);

private:
    enum class Part { Top, Voice, Track, Drums };

    void ReadSetting(const RecipeLine& line);
    void StartMusic();
    void StartVoice(const RecipeLine& line);
    void StartTrack(const RecipeLine& line);
    void StartDrums(const RecipeLine& line);
    void ReadNotes(const RecipeLine& line);
    void ReadDrumSteps(const RecipeLine& line);
    void ReadVoiceKey(const RecipeLine& line);

    SoundRecipe& _recipe;
    Part _part = Part::Top;
};

void RecipeReader::Read(const RecipeLine& line) {
    const std::string& key = line.key();
    if (key == "length" || key == "volume" || key == "tempo" || key == "repeat") {
        ReadSetting(line);
    } else if (key == "music") {
        StartMusic();
    } else if (key == "voice") {
        StartVoice(line);
    } else if (key == "track") {
        StartTrack(line);
    } else if (key == "drums") {
        StartDrums(line);
    } else if (key == "notes") {
        ReadNotes(line);
    } else if (_part == Part::Drums && std::find(DRUMS.begin(), DRUMS.end(), key) != DRUMS.end()) {
        ReadDrumSteps(line);
    } else if (_part == Part::Voice) {
        ReadVoiceKey(line);
    } else {
        throw line.Error("unknown key \"" + key + "\"");
    }
}

// "length", "volume", "tempo" or "repeat": a number for the whole recipe.
void RecipeReader::ReadSetting(const RecipeLine& line) {
    const std::string& key = line.key();
    if (key == "length") {
        _recipe.length = line.Number(1, 0.01f, 600.0f);
    } else if (key == "volume") {
        _recipe.volume = line.Number(1, 0.0f, 1.0f);
    } else if (key == "tempo") {
        _recipe.tempo = line.Number(1, 20.0f, 400.0f);
    } else {
        _recipe.repeat = int(line.Number(1, 1.0f, 64.0f));
    }
}

// "music": the recipe is music, made of tracks and drums.
void RecipeReader::StartMusic() {
    _recipe.music = true;
    _part = Part::Top;
}

// "voice": a new voice of a sound effect, which the voice keys after it describe.
void RecipeReader::StartVoice(const RecipeLine& line) {
    if (_recipe.music) {
        throw line.Error("music has tracks, not voices");
    }
    _recipe.voices.emplace_back();
    _part = Part::Voice;
}

// "track NAME WAVE LEVEL [lowpass HZ]": a new melodic track of the music.
void RecipeReader::StartTrack(const RecipeLine& line) {
    if (!_recipe.music) {
        throw line.Error("a track belongs to music");
    }
    SoundRecipe::Track track;
    track.name = line.size() > 1 ? line[1] : "";
    track.wave = line.Wave(2);
    track.gain = line.Number(3, 0.0f, 1.0f);
    if (line.size() > 5 && line[4] == "lowpass") {
        track.lowpass = line.Number(5, 10.0f, 20000.0f);
    }
    _recipe.tracks.push_back(track);
    _part = Part::Track;
}

// "drums LEVEL": the music's drum track, whose drum lines follow.
void RecipeReader::StartDrums(const RecipeLine& line) {
    if (!_recipe.music) {
        throw line.Error("drums belong to music");
    }
    _recipe.drumGain = line.Number(1, 0.0f, 1.0f);
    _part = Part::Drums;
}

// "notes ...": steps of the last track, each a note, "." (rest) or "-" (hold); "|" is only for
// the eye.
void RecipeReader::ReadNotes(const RecipeLine& line) {
    if (_part != Part::Track) {
        throw line.Error("notes belong to a track");
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        const std::string& step = line[i];
        if (step == "|") {
            continue;
        }
        if (step != "." && step != "-") {
            try {
                SoundRecipe::NoteFrequency(step);
            } catch (const std::exception&) {
                throw line.Error("unknown note \"" + step + "\"");
            }
        }
        _recipe.tracks.back().steps.push_back(step);
    }
}

// "kick ...", "snare ...", "hat ..." or "clap ...": one drum's steps, "x" (a hit) or "." (none);
// "|" is only for the eye.
void RecipeReader::ReadDrumSteps(const RecipeLine& line) {
    SoundRecipe::Drum drum{line.key(), {}};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const std::string& step = line[i];
        if (step == "|") {
            continue;
        }
        if (step != "x" && step != ".") {
            throw line.Error(line.key() + ": a step is \"x\" or \".\", not \"" + step + "\"");
        }
        drum.hits.push_back(step == "x");
    }
    _recipe.drums.push_back(drum);
}

// A key of the last voice: its wave, pitch, vibrato, or one of VOICE_NUMBERS.
void RecipeReader::ReadVoiceKey(const RecipeLine& line) {
    SoundRecipe::Voice& v = _recipe.voices.back();
    const std::string& key = line.key();
    if (key == "wave") {
        v.wave = line.Wave(1);
        return;
    }
    if (key == "pitch") {
        v.startPitch = line.Number(1, 10.0f, 20000.0f);
        v.endPitch = line.size() > 2 ? line.Number(2, 10.0f, 20000.0f) : v.startPitch;
        return;
    }
    if (key == "vibrato") {
        v.vibratoRate = line.Number(1, 0.0f, 50.0f);
        v.vibratoDepth = line.Number(2, 0.0f, 1.0f);
        return;
    }
    for (const VoiceNumber& number : VOICE_NUMBERS) {
        if (key == number.key) {
            v.*number.field = line.Number(1, number.low, number.high);
            return;
        }
    }
    throw line.Error("unknown key \"" + key + "\"");
}

} // namespace

// Reads the recipe line by line; a recipe without anything to play is refused as a whole.
SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& file) {
    SoundRecipe recipe;
    RecipeReader reader(recipe);
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::vector<std::string> words = Words(line);
        if (!words.empty()) {
            reader.Read(RecipeLine(file, number, std::move(words)));
        }
    }
    if (!recipe.music && recipe.voices.empty()) {
        throw SoundRecipeError(file + ": a sound needs at least one voice");
    }
    if (recipe.music && recipe.tracks.empty() && recipe.drums.empty()) {
        throw SoundRecipeError(file + ": music needs a track or drums");
    }
    return recipe;
}

namespace {

// The music's loop in steps: its longest track or drum line.
std::size_t LoopSteps(const SoundRecipe& recipe) {
    std::size_t steps = 0;
    for (const SoundRecipe::Track& t : recipe.tracks) {
        steps = std::max(steps, t.steps.size());
    }
    for (const SoundRecipe::Drum& d : recipe.drums) {
        steps = std::max(steps, d.hits.size());
    }
    return steps;
}

// The voice of a track's note held for `held` steps of `step` seconds, with a short gap before
// the next note.
SoundRecipe::Voice NoteVoice(const SoundRecipe::Track& track, const std::string& note,
                             std::size_t held, float step) {
    SoundRecipe::Voice v;
    v.wave = track.wave;
    v.startPitch = v.endPitch = SoundRecipe::NoteFrequency(note);
    v.attack = 0.005f;
    v.decay = 0.04f;
    v.sustain = 0.7f;
    v.hold = std::max(0.0f, float(held) * step - 0.05f);
    v.release = 0.04f;
    v.gain = track.gain;
    v.lowpass = track.lowpass;
    return v;
}

// The first sample of a step of a loop that starts `base` seconds in.
std::size_t StepOffset(float base, std::size_t index, float step, int rate) {
    return std::size_t((base + float(index) * step) * float(rate));
}

// Adds a track's notes into the mix, for the loop that starts `base` seconds in.
void MixTrack(const SoundRecipe::Track& track, float base, float step, std::vector<float>& mix,
              int rate, Noise& noise) {
    for (std::size_t i = 0; i < track.steps.size(); ++i) {
        const std::string& s = track.steps[i];
        if (s == "." || s == "-") {
            continue;
        }
        std::size_t held = 1;
        while (i + held < track.steps.size() && track.steps[i + held] == "-") {
            ++held;
        }
        RenderVoice(NoteVoice(track, s, held, step), mix, StepOffset(base, i, step, rate), rate,
                    noise);
    }
}

// Adds a drum's hits into the mix, for the loop that starts `base` seconds in.
void MixDrum(const SoundRecipe::Drum& drum, float gain, float base, float step,
             std::vector<float>& mix, int rate, Noise& noise) {
    for (std::size_t i = 0; i < drum.hits.size(); ++i) {
        if (drum.hits[i]) {
            RenderVoice(DrumVoice(drum.kind, gain), mix, StepOffset(base, i, step, rate), rate,
                        noise);
        }
    }
}

// Fades both ends in and out over at most 5 ms, which keeps clicks out.
void FadeEnds(std::vector<float>& mix, int rate) {
    const std::size_t total = mix.size();
    const std::size_t fade = std::min<std::size_t>(total / 4, std::size_t(rate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        mix[i] *= k;
        mix[total - 1 - i] *= k;
    }
}

// The mix as 16-bit samples, its loudest sample at `volume`.
PcmSound ToPcm(const std::vector<float>& mix, float volume, int rate) {
    float loudest = 0.0f;
    for (float s : mix) {
        loudest = std::max(loudest, std::abs(s));
    }
    const float scale = loudest > 0.0f ? volume / loudest : 0.0f;
    PcmSound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    sound.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        sound.samples[i] =
            std::int16_t(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return sound;
}

} // namespace

float SoundRecipe::Duration() const {
    if (music) {
        return float(LoopSteps(*this)) * 15.0f / tempo * float(repeat);
    }
    if (length > 0.0f) {
        return length;
    }
    float longest = 0.0f;
    for (const Voice& v : voices) {
        longest = std::max(longest, v.duration());
    }
    return longest;
}

// Mixes the voices, or the music's tracks and drums loop after loop, cuts the mix to the
// recipe's length, fades its ends and scales it to the recipe's volume.
PcmSound SoundRecipe::Synthesize(int sampleRate) const {
    const std::size_t total = std::size_t(Duration() * float(sampleRate));
    std::vector<float> mix(total, 0.0f);
    Noise noise;
    if (!music) {
        for (const Voice& v : voices) {
            RenderVoice(v, mix, std::size_t(v.start * float(sampleRate)), sampleRate, noise);
        }
    } else {
        const float step = 15.0f / tempo; // a sixteenth note
        const std::size_t steps = LoopSteps(*this);
        for (int r = 0; r < repeat; ++r) {
            const float base = float(r) * float(steps) * step;
            for (const Track& track : tracks) {
                MixTrack(track, base, step, mix, sampleRate, noise);
            }
            for (const Drum& drum : drums) {
                MixDrum(drum, drumGain, base, step, mix, sampleRate, noise);
            }
        }
    }
    mix.resize(total); // tails past the end are cut, so a loop repeats seamlessly in length
    FadeEnds(mix, sampleRate);
    return ToPcm(mix, volume, sampleRate);
}

} // namespace engine
