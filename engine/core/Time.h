#pragma once

#include <cstdint>

namespace engine {

// The clocks of one world, advanced by its frame loop. Times are seconds.
struct TimeState {
    double time = 0.0;              // scaled time since the world started
    double unscaledTime = 0.0;      // real (frame) time since the world started
    double fixedTime = 0.0;         // scaled time of the latest physics step
    double deltaTime = 0.0;         // scaled length of this frame
    double unscaledDeltaTime = 0.0; // length of this frame, whatever the time scale
    double timeScale = 1.0;         // 0 pauses scaled time, fixed steps and scaled waits
    double fixedDeltaTime = 0.02;   // scaled time per physics step
    double maximumDeltaTime = 0.1;  // Tick caps a longer real frame at this
    double accumulator = 0.0;       // scaled time not yet consumed by physics steps
    std::uint64_t frameCount = 0;   // frames begun; 1 during the first frame
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false; // FixedUpdate hooks and systems' fixed steps are running
};

// Static reads of the current world's clocks (World::Current()); without a current world they
// give zero times and the default steps. Inside a fixed step deltaTime() is fixedDeltaTime() and
// time() the step's time, so that code written for either tick reads the right step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static float fixedDeltaTime();
    static float fixedUnscaledDeltaTime(); // fixedDeltaTime in real time at the current scale
    static float timeScale();
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();

    // Takes effect from the next frame; negative values count as 0.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds); // ignored unless > 0
};

} // namespace engine
