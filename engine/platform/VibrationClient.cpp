/*
 * Drives controller rumble from timed on/off patterns and logs each request whether or not a
 * controller exists. Vibrate stores a pattern and sets the motor for time zero; Advance then adds
 * elapsed time, asks the pure functions PatternLength and PatternOnAt what should be happening,
 * and switches the motor when the answer changes. One static state holds the controller, the log
 * and the single running pattern, so a new request replaces the pattern before it.
 */
#include "engine/platform/VibrationClient.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct VibrationState {
    SDL_GameController* controller = nullptr;
    bool sdlStarted = false;
    std::vector<VibrationClient::Request> requests;
    // The running pattern, if any.
    std::vector<std::int64_t> pattern;
    int repeat = -1;
    double elapsed = 0.0; // milliseconds since it started
    bool running = false;
    bool motorOn = false;
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

// Turns the motor on or off through the controller, when there is one.
void SetMotor(bool on, std::uint32_t milliseconds = 1000) {
    VibrationState& state = State();
    // Kept even without a controller, so that Advance and isRumbling follow a pattern the same way
    // in a headless run.
    state.motorOn = on;
    if (state.controller != nullptr) {
        SDL_GameControllerRumble(state.controller, on ? 0xC000 : 0, on ? 0xC000 : 0,
                                 on ? milliseconds : 0);
    }
}

} // namespace

// Opens the first connected game controller for rumble.
bool VibrationClient::Init(bool headless) {
    VibrationState& state = State();
    if (headless || state.controller != nullptr) {
        return state.controller != nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Vibration: no game controller support: ") + SDL_GetError());
        return false;
    }
    state.sdlStarted = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The assignment inside the condition matters: a controller that fails to open leaves the
        // pointer null and the search goes on to the next device.
        if (SDL_IsGameController(i) && (state.controller = SDL_GameControllerOpen(i)) != nullptr) {
            break;
        }
    }
    return state.controller != nullptr;
}

void VibrationClient::Shutdown() {
    VibrationState& state = State();
    // The controller is closed before its subsystem is shut down. The request log is left as it
    // was.
    if (state.controller != nullptr) {
        SDL_GameControllerClose(state.controller);
    }
    state.controller = nullptr;
    if (state.sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state.sdlStarted = false;
    state.running = false;
    state.motorOn = false;
}

bool VibrationClient::hasController() {
    return State().controller != nullptr;
}

// One short tap of the motor.
void VibrationClient::VibratePop() {
    VibrationState& state = State();
    state.requests.push_back({Kind::Pop, {}, -1});
    // Ends a running pattern, otherwise the next Advance could switch the motor off in the middle
    // of the tap. isRumbling therefore reports false during a pop.
    state.running = false;
    if (state.controller != nullptr) {
        SDL_GameControllerRumble(state.controller, 0xFFFF, 0xFFFF, POP_MILLISECONDS);
    }
}

// Starts a pattern; a repeat index outside the pattern plays it once.
void VibrationClient::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    VibrationState& state = State();
    state.requests.push_back({Kind::Pattern, {pattern.begin(), pattern.end()}, repeat});
    state.pattern.assign(pattern.begin(), pattern.end());
    state.repeat = repeat;
    state.elapsed = 0.0;
    state.running = !pattern.empty();
    // Sets the first state now instead of waiting for Advance: {0, 100} starts with the motor on,
    // since its off span is empty. An empty pattern is logged but only switches the motor off.
    SetMotor(state.running && PatternOnAt(state.pattern, repeat, 0.0));
}

// Stops any vibration at once.
void VibrationClient::Cancel() {
    VibrationState& state = State();
    state.requests.push_back({Kind::Cancel, {}, -1});
    state.running = false;
    SetMotor(false);
}

void VibrationClient::Advance(double seconds) {
    VibrationState& state = State();
    if (!state.running) {
        return;
    }
    state.elapsed += seconds * 1000.0;
    const double length = PatternLength(state.pattern, state.repeat);
    // A repeating pattern has length -1, so the first test keeps it from ever ending here.
    if (length >= 0.0 && state.elapsed >= length) {
        state.running = false;
        SetMotor(false);
        return;
    }
    const bool on = PatternOnAt(state.pattern, state.repeat, state.elapsed);
    if (on != state.motorOn) {
        SetMotor(on);
    }
}

bool VibrationClient::isRumbling() {
    return State().running && State().motorOn;
}

const std::vector<VibrationClient::Request>& VibrationClient::requests() {
    return State().requests;
}

void VibrationClient::ClearRequests() {
    State().requests.clear();
}

namespace {

// Whether the pattern really loops: the index must lie inside it and the tail from there must take
// some time. With {100, 200, 0} and repeat 2 the tail is one zero span, so the answer is false and
// the pattern ends after 300 ms.
bool Repeats(std::span<const std::int64_t> pattern, int repeat) {
    if (repeat < 0 || std::size_t(repeat) >= pattern.size()) {
        return false;
    }
    // A loop of nothing but zero spans would never move on: it plays once instead.
    for (std::size_t i = std::size_t(repeat); i < pattern.size(); ++i) {
        if (pattern[i] > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

double VibrationClient::PatternLength(std::span<const std::int64_t> pattern, int repeat) {
    if (Repeats(pattern, repeat)) {
        return -1.0;
    }
    double total = 0.0;
    for (std::int64_t span : pattern) {
        // Negative spans count as zero here and in PatternOnAt, so both agree on when a pattern
        // ends.
        total += double(std::max<std::int64_t>(span, 0));
    }
    return total;
}

bool VibrationClient::PatternOnAt(std::span<const std::int64_t> pattern, int repeat,
                                  double elapsed) {
    if (pattern.empty() || elapsed < 0.0) {
        return false;
    }
    double start = 0.0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const double end = start + double(std::max<std::int64_t>(pattern[i], 0));
        if (elapsed < end) {
            return i % 2 == 1; // even spans are off, odd ones on
        }
        start = end;
    }
    if (!Repeats(pattern, repeat)) {
        return false;
    }
    // Past the end: fold the time into the repeated tail.
    double loopLength = 0.0;
    for (std::size_t i = std::size_t(repeat); i < pattern.size(); ++i) {
        loopLength += double(std::max<std::int64_t>(pattern[i], 0));
    }
    // Repeats has ensured that loopLength is above zero. Example: {100, 200, 50, 300} with repeat
    // 2 runs 650 ms once and then loops over 350 ms. At 1100 ms, 450 ms past the end folds to 100;
    // taking off 50 leaves 50, taking off 300 goes below zero at index 3, which is odd, so the
    // motor is on.
    double into = std::fmod(elapsed - start, loopLength);
    for (std::size_t i = std::size_t(repeat); i < pattern.size(); ++i) {
        into -= double(std::max<std::int64_t>(pattern[i], 0));
        if (into < 0.0) {
            return i % 2 == 1;
        }
    }
    return false;
}

} // namespace engine
