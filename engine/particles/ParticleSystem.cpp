#include "engine/particles/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

const glm::vec3 GRAVITY{0.0f, -9.81f, 0.0f};
constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
// A stall of many seconds emits at most this many particles from the rate in one frame.
constexpr double MAX_RATE_BATCH = 100000.0;
constexpr double CARRY_SLACK = 1e-4;

} // namespace

// The designer fields of one burst.
void ParticleBurst::Reflect(Reflector& reflector) {
    reflector.Field("time", time);
    reflector.Field("count", count);
    reflector.Field("cycles", cycles);
    reflector.Field("interval", interval);
    reflector.Field("probability", probability);
}

// The designer fields of the emission shape.
void ParticleShapeSettings::Reflect(Reflector& reflector) {
    reflector.Field("shape", shape);
    reflector.Field("angle", angle);
    reflector.Field("radius", radius);
    reflector.Field("box", box);
}

// Designer fields, with the checks that keep the simulation finite.
void ParticleSystem::Reflect(Reflector& reflector) {
    reflector.Field("duration", duration);
    reflector.Field("looping", looping);
    reflector.Field("startDelay", startDelay);
    reflector.Field("playOnAwake", playOnAwake);
    reflector.Field("rateOverTime", rateOverTime);
    reflector.Field("rateOverDistance", rateOverDistance);
    reflector.Field("bursts", bursts);
    reflector.Field("startLifetime", startLifetime);
    reflector.Field("startSpeed", startSpeed);
    reflector.Field("startSize", startSize);
    reflector.Field("startColor", startColor);
    reflector.Field("sizeOverLifetime", sizeOverLifetime);
    reflector.Field("colorOverLifetime", colorOverLifetime);
    reflector.Field("gravityModifier", gravityModifier);
    reflector.Field("shape", shape);
    reflector.Field("simulationSpace", simulationSpace);
    reflector.Field("scalingMode", scalingMode);
    reflector.Field("maxParticles", maxParticles);
    reflector.Field("useUnscaledTime", useUnscaledTime);
    reflector.Field("randomSeed", randomSeed);
    if (!reflector.IsReading()) {
        return;
    }
    auto positive = [&](float value, const char* name) {
        if (!std::isfinite(value) || value <= 0.0f) {
            reflector.Fail(std::string(name) + " must be above 0");
        }
    };
    auto notNegative = [&](float value, const char* name) {
        if (!std::isfinite(value) || value < 0.0f) {
            reflector.Fail(std::string(name) + " must be 0 or more");
        }
    };
    positive(duration, "duration");
    positive(startLifetime, "startLifetime");
    notNegative(startDelay, "startDelay");
    notNegative(rateOverTime, "rateOverTime");
    notNegative(rateOverDistance, "rateOverDistance");
    if (maxParticles < 0) {
        reflector.Fail("maxParticles must be 0 or more");
    }
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& burst = bursts[i];
        if (burst.count < 0 || burst.cycles < 1 || !(burst.interval > 0.0f) ||
            !std::isfinite(burst.time) || burst.time < 0.0f) {
            reflector.Fail("bursts[" + std::to_string(i) +
                           "] needs a time of 0 or more, a count of 0 or more, at least one cycle "
                           "and an interval above 0");
        }
    }
}

// Starts playing when the designer asked for it.
void ParticleSystem::Awake() {
    if (playOnAwake) {
        Begin();
    }
}

// Joins the world's simulation; an effect switched back on plays again when it plays on awake.
void ParticleSystem::OnEnable() {
    ParticleSimulation::Of(world()).Add(*this);
    _run.registered = true;
    _run.lastPosition = transform().position();
    if (_run.wasDisabled && playOnAwake) {
        _run.particles.clear();
        Begin();
    }
}

void ParticleSystem::OnDisable() {
    _run.wasDisabled = true;
    Unregister();
}

void ParticleSystem::Unregister() {
    if (_run.registered) {
        if (ParticleSimulation* simulation = world().GetSystem<ParticleSimulation>()) {
            simulation->Remove(*this);
        }
        _run.registered = false;
    }
}

// This system, and with children every system below it that is active.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    std::vector<ParticleSystem*> family =
        gameObject().GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(family.begin(), family.end(), this) == family.end()) {
        family.insert(family.begin(), this);
    }
    return family;
}

// Starts each system that is not already playing and emitting.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        if (!system->isEmitting()) {
            system->Begin();
        }
    }
}

// Ends emission; clearing also removes the living particles.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_run.emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            system->_run.particles.clear();
        }
        if (system->_run.particles.empty()) {
            system->_run.playing = false;
        }
    }
}

// Removes every living particle; playing systems go on emitting.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_run.particles.clear();
        if (!system->_run.emitting) {
            system->_run.playing = false;
        }
    }
}

// A new cycle from its start, with a fresh seed.
void ParticleSystem::Begin() {
    _run.playing = true;
    _run.emitting = true;
    _run.time = 0.0f;
    _run.delayLeft = startDelay;
    _run.rateCarry = 0.0;
    _run.distanceCarry = 0.0;
    _run.random.seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : Random::NextBits());
    if (gameObject().activeInHierarchy()) {
        _run.lastPosition = transform().position();
    }
}

// The top 24 bits, exactly representable as a float.
float ParticleSystem::NextValue() {
    return static_cast<float>(_run.random() >> 8) * (1.0f / 16777216.0f);
}

// Rejection sampling keeps the mapping free of sine and cosine, so seeds replay everywhere.
glm::vec3 ParticleSystem::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f,
                    NextValue() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

// The emitter's scale as one number: the mean of its lossy scale's axes.
float ParticleSystem::ScaleFactor() const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    return (scale.x + scale.y + scale.z) / 3.0f;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

// One new particle from the shape, in the simulation space.
void ParticleSystem::EmitOne() {
    if (_run.particles.size() >= static_cast<std::size_t>(std::max(0, maxParticles))) {
        return;
    }
    const float scale = ScaleFactor();
    const float motionScale = scalingMode == ParticleScaling::Hierarchy ? scale : 1.0f;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape.shape) {
    case ParticleShape::Cone: {
        glm::vec3 disc;
        do {
            disc = glm::vec3(NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f, 0.0f);
        } while (glm::dot(disc, disc) > 1.0f);
        position = disc * shape.radius;
        float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * DEG2RAD);
        direction = glm::normalize(glm::vec3(disc.x * spread, disc.y * spread, 1.0f));
        break;
    }
    case ParticleShape::Sphere: {
        glm::vec3 p = InsideUnitSphere();
        position = p * shape.radius;
        direction = glm::length(p) > 0.0f ? glm::normalize(p) : glm::vec3(0.0f, 0.0f, 1.0f);
        break;
    }
    case ParticleShape::Box:
        position =
            glm::vec3(NextValue() - 0.5f, NextValue() - 0.5f, NextValue() - 0.5f) * shape.box;
        break;
    case ParticleShape::Edge:
        position = glm::vec3((NextValue() * 2.0f - 1.0f) * shape.radius, 0.0f, 0.0f);
        break;
    }
    Particle particle;
    particle.position = position * scale;
    particle.velocity = direction * (startSpeed * motionScale);
    particle.lifetime = startLifetime;
    particle.startSize = startSize * motionScale;
    particle.startColor = startColor;
    if (simulationSpace == SimulationSpace::World) {
        const glm::quat rotation = transform().rotation();
        particle.position = transform().position() + rotation * particle.position;
        particle.velocity = rotation * particle.velocity;
    }
    _run.particles.push_back(particle);
    ++_run.emitted;
}

// Fires the bursts whose times lie in [from, to) of the cycle (to included at its very end).
void ParticleSystem::EmitBursts(float from, float to, bool includeEnd) {
    for (const ParticleBurst& burst : bursts) {
        for (int cycle = 0; cycle < burst.cycles; ++cycle) {
            float at = burst.time + cycle * burst.interval;
            if (at >= from && (at < to || (includeEnd && at <= to))) {
                if (burst.probability >= 1.0f || NextValue() < burst.probability) {
                    Emit(burst.count);
                }
            }
        }
    }
}

// Ages and moves the particles, then emits for the time that passed.
void ParticleSystem::Simulate(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) {
        return;
    }
    if (!_run.playing && _run.particles.empty()) {
        return;
    }
    glm::vec3 gravity = GRAVITY * gravityModifier;
    if (simulationSpace == SimulationSpace::Local) {
        gravity = glm::inverse(transform().rotation()) * gravity;
    }
    std::erase_if(_run.particles, [&](Particle& p) {
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            return true;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        return false;
    });

    const glm::vec3 position = transform().position();
    const float moved = glm::length(position - _run.lastPosition);
    _run.lastPosition = position;
    if (_run.playing && _run.emitting) {
        float emitTime = deltaTime;
        if (_run.delayLeft > 0.0f) {
            _run.delayLeft -= deltaTime;
            emitTime = _run.delayLeft > 0.0f ? 0.0f : -_run.delayLeft;
            _run.delayLeft = std::max(0.0f, _run.delayLeft);
        }
        if (emitTime > 0.0f) {
            float from = _run.time;
            float to = from + emitTime;
            if (!looping) {
                to = std::min(to, duration);
                emitTime = to - from;
            }
            // Rate over time and distance, for the time spent emitting.
            _run.rateCarry = std::min(_run.rateCarry + rateOverTime * emitTime, MAX_RATE_BATCH);
            _run.distanceCarry =
                std::min(_run.distanceCarry + rateOverDistance * moved, MAX_RATE_BATCH);
            // A hair of slack, so that frame times that add up a little short of a whole
            // particle (1/60 s in floats) do not lose it.
            const double fromRate = std::floor(_run.rateCarry + CARRY_SLACK);
            const double fromDistance = std::floor(_run.distanceCarry + CARRY_SLACK);
            _run.rateCarry -= fromRate;
            _run.distanceCarry -= fromDistance;
            int count = static_cast<int>(fromRate + fromDistance);
            // Bursts, cycle by cycle when a looping system wraps.
            int wraps = 0;
            while (looping && to >= duration && wraps < 1000) {
                EmitBursts(from, duration, false);
                from = 0.0f;
                to -= duration;
                ++wraps;
            }
            EmitBursts(from, to, !looping && to >= duration);
            Emit(count);
            _run.time = to;
            if (!looping && to >= duration) {
                _run.emitting = false;
            }
        }
    }
    if (_run.playing && !_run.emitting && _run.particles.empty()) {
        _run.playing = false;
    }
}

// The start size times the size curve at the particle's age.
float ParticleSystem::SizeOf(const Particle& particle) const {
    float factor = sizeOverLifetime.keys().empty()
                       ? 1.0f
                       : sizeOverLifetime.Evaluate(particle.normalizedAge());
    return particle.startSize * factor;
}

// The start colour times the colour ramp at the particle's age.
Color ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.startColor * colorOverLifetime.Evaluate(particle.normalizedAge());
}

// Local particles follow the emitter's position and rotation.
glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == SimulationSpace::World) {
        return particle.position;
    }
    return transform().position() + transform().rotation() * particle.position;
}

nlohmann::json ParticleSystem::DumpState() const {
    return {{"particleCount", particleCount()}, {"emittedCount", emittedCount()},
            {"isPlaying", isPlaying()},         {"isEmitting", isEmitting()},
            {"isStopped", isStopped()},         {"time", time()}};
}

} // namespace engine
