/*
 * Answers clock queries from the current world's TimeState, looked up afresh on each call, so a
 * change of current world shows at once. Inside a fixed step deltaTime, unscaledDeltaTime and time
 * switch to the step's values. The setters write to the same state and do nothing without a
 * current world.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {

const TimeState& Current() {
    static const TimeState idle;
    World* world = World::Current();
    return world != nullptr ? world->timeState() : idle;
}

} // namespace

float Time::deltaTime() {
    const TimeState& t = Current();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    const TimeState& t = Current();
    if (t.inFixedStep) {
        return fixedUnscaledDeltaTime();
    }
    return static_cast<float>(t.unscaledDeltaTime);
}
double Time::time() {
    const TimeState& t = Current();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() {
    return Current().unscaledTime;
}
double Time::fixedTime() {
    return Current().fixedTime;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Current().fixedDeltaTime);
}
float Time::fixedUnscaledDeltaTime() {
    const TimeState& t = Current();
    // At scale 0.5 a 0.02 step spans 0.02 / 0.5 = 0.04 real seconds; at scale 0 the plain step is
    // returned, which avoids dividing by zero.
    return static_cast<float>(t.timeScale > 0.0 ? t.fixedDeltaTime / t.timeScale
                                                : t.fixedDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Current().timeScale);
}
std::uint64_t Time::frameCount() {
    return Current().frameCount;
}
bool Time::inFixedTimeStep() {
    return Current().inFixedStep;
}

void Time::SetTimeScale(float scale) {
    if (World* world = World::Current()) {
        // NaN fails the comparison and so becomes 0 too.
        world->timeState().timeScale = scale > 0.0f ? scale : 0.0f;
    }
}

void Time::SetFixedDeltaTime(float seconds) {
    if (World* world = World::Current(); world != nullptr && seconds > 0.0f) {
        world->timeState().fixedDeltaTime = seconds;
    }
}

} // namespace engine
