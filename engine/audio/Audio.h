#pragma once

#include <string>

namespace engine {

class AudioClip;

// The sound output of the run. Open(false) opens the audio device through SDL2_mixer; a run
// that must stay quiet (headless, tests) opens the silent driver, and so does a machine without
// a usable device, after one warning. On the silent driver everything behaves as if played
// (sources start, run for their clip's length and end) without a sound being made.
//
// Without a device the sound libraries say nothing on standard error (ALSA's lines on a machine
// without a sound card go into the log, "Sound library: ..."); deviceError() gives the reason in
// one line, for the game to tell the player that sound is off.
class Audio {
public:
    static constexpr int CHANNELS = 32;

    static bool Open(bool silent); // true when a real device was opened
    static void Close();
    static bool isOpen();
    static bool isSilent(); // also true before Open
    // Why the last Open(false) found no device, on one line; "" when it opened one, or after
    // Open(true).
    static const std::string& deviceError();

    // The listener's volume, 0..1, multiplying every source.
    static float listenerVolume();
    static void SetListenerVolume(float volume);

    // Device side, for sources (no-ops on the silent driver). A channel is -1 when none.
    static int StartChannel(const AudioClip& clip, float pitch, bool loop);
    static void StopChannel(int channel);
    static void PauseChannel(int channel, bool paused);
    static void SetChannelVolume(int channel, float volume);
    static bool ChannelPlaying(int channel);
};

} // namespace engine
