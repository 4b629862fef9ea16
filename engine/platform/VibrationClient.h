#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct _SDL_GameController;

namespace engine {

// The device's vibration service: controller rumble when a game controller is connected. Every
// request is also recorded (kind, pattern, repeat) so that headless runs and tests can see what
// the game asked for; without a controller, or in a headless run, recording is all it does.
//
// A pattern is Android's: alternating off and on durations in milliseconds, starting with an
// off span; `repeat` is the index to loop back to after the last span, or -1 to play it once.
class VibrationClient {
public:
    enum class Kind { Pop, Pattern, Cancel };
    struct Request {
        Kind kind = Kind::Pop;
        std::vector<std::int64_t> pattern; // Pattern only
        int repeat = -1;                   // Pattern only
    };

    static constexpr std::uint32_t POP_MILLISECONDS = 40;

    // Opens the first game controller (unless headless); false when there is none to rumble.
    static bool Init(bool headless);
    static void Shutdown();
    static bool hasController();

    static void VibratePop();
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    static void Cancel();

    // Moves a running pattern on by real time; the motor follows it (the frame calls this).
    static void Advance(double seconds);
    // Whether the motor of the running pattern is on now (also without a controller).
    static bool isRumbling();

    static const std::vector<Request>& requests();
    static void ClearRequests();

    // Whether a pattern asks for the motor on at `elapsed` milliseconds after it started, and
    // false once a non-repeating pattern is over. Pure, for the pattern's rules.
    static bool PatternOnAt(std::span<const std::int64_t> pattern, int repeat, double elapsed);
    // The length of a non-repeating pattern; -1 when it repeats (for ever).
    static double PatternLength(std::span<const std::int64_t> pattern, int repeat);
};

} // namespace engine
