#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Reflect.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

enum class ParticleShape { Cone, Sphere, Box, Edge };
inline constexpr EnumEntry PARTICLE_SHAPE_NAMES[] = {
    {"Cone", 0}, {"Sphere", 1}, {"Box", 2}, {"Edge", 3}};
inline std::span<const EnumEntry> EnumNames(ParticleShape) {
    return PARTICLE_SHAPE_NAMES;
}

// Local: particles move with the emitter; World: once emitted they stay where the world put them.
enum class SimulationSpace { Local, World };
inline constexpr EnumEntry SIMULATION_SPACE_NAMES[] = {{"Local", 0}, {"World", 1}};
inline std::span<const EnumEntry> EnumNames(SimulationSpace) {
    return SIMULATION_SPACE_NAMES;
}

// Hierarchy: sizes, speeds and the shape follow the transform's scale; Shape: only the shape does.
enum class ParticleScaling { Hierarchy, Shape };
inline constexpr EnumEntry PARTICLE_SCALING_NAMES[] = {{"Hierarchy", 0}, {"Shape", 1}};
inline std::span<const EnumEntry> EnumNames(ParticleScaling) {
    return PARTICLE_SCALING_NAMES;
}

// Stop: emission ends and the living particles play out; StopAndClear: they go at once.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A number of particles emitted at a time of each cycle, repeated `cycles` times `interval`
// seconds apart, each time with the given probability.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    float probability = 1.0f;

    void Reflect(Reflector& reflector);
};

// Where new particles start and which way they fly (in the emitter's space, along +Z).
struct ParticleShapeSettings {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f; // cone: the spread from +Z, degrees
    float radius = 1.0f; // cone base, sphere, and half the length of an edge (along X)
    glm::vec3 box{1.0f}; // box size

    void Reflect(Reflector& reflector);
};

// One living particle, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// An effect made of many small particles: sparks, smoke, confetti, a shield's shimmer. Designer
// settings say how many are emitted (over time, over distance moved, in bursts), how they start
// and how they change over their lifetime; the simulation runs headless every frame
// (ParticleSimulation) and the renderer draws what particles() holds.
//
// Play and Stop reach the systems of the child objects too, unless told otherwise. A system
// plays from Play until it has stopped emitting (Stop, or the end of a non-looping duration) and
// its last particle has died; then it is stopped. Each Play rolls a seed from the run's random
// generator (or uses `randomSeed` when it is not 0), so that a seeded headless run repeats.
// A system that plays on awake starts again, afresh, each time its object is switched back on.
class ParticleSystem : public Component {
public:
    // Designer settings.
    float duration = 5.0f; // seconds of one cycle
    bool looping = true;
    float startDelay = 0.0f;
    bool playOnAwake = true;
    float rateOverTime = 10.0f;    // particles a second while emitting
    float rateOverDistance = 0.0f; // particles per metre the emitter moves (world space)
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    AnimationCurve sizeOverLifetime; // over normalised age; empty: constant 1
    Gradient colorOverLifetime;      // over normalised age; multiplies the start colour
    float gravityModifier = 0.0f;    // times the world gravity, 9.81 m/s² down
    ParticleShapeSettings shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleScaling scalingMode = ParticleScaling::Hierarchy;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    int randomSeed = 0; // 0: a new seed from the run's generator at each Play

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _run.playing; }
    bool isEmitting() const { return _run.playing && _run.emitting; }
    bool isStopped() const { return !_run.playing && _run.particles.empty(); }
    float time() const { return _run.time; } // seconds into the current cycle
    std::size_t particleCount() const { return _run.particles.size(); }
    std::uint64_t emittedCount() const { return _run.emitted; } // since the system was made
    const std::vector<Particle>& particles() const { return _run.particles; }
    // A particle's current size and colour, after the lifetime curves.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    // A particle's position in world space.
    glm::vec3 WorldPosition(const Particle& particle) const;

    // Advances the simulation by deltaTime seconds (the simulation pass calls it each frame).
    void Simulate(float deltaTime);
    // Counts and state for the scene dump.
    nlohmann::json DumpState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& reflector) override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void Begin();
    void EmitOne();
    float NextValue(); // uniform in [0, 1)
    glm::vec3 InsideUnitSphere();
    float ScaleFactor() const; // the transform's uniform scale for the scaling mode
    void EmitBursts(float from, float to, bool includeEnd);
    void Unregister();

    // The running state; a copy of the system (Instantiate) starts without it.
    struct RunState {
        RunState() = default;
        RunState(const RunState&) : RunState() {}
        RunState& operator=(const RunState&) = delete;

        std::vector<Particle> particles;
        std::mt19937 random;
        bool playing = false;
        bool emitting = false;
        float delayLeft = 0.0f;
        float time = 0.0f;
        double rateCarry = 0.0;     // fractional particles owed to the rate over time
        double distanceCarry = 0.0; // and to the rate over distance
        glm::vec3 lastPosition{0.0f};
        std::uint64_t emitted = 0;
        bool registered = false;
        bool wasDisabled = false; // OnDisable has run: the next OnEnable is a switch back on
    };
    RunState _run;
};

} // namespace engine
