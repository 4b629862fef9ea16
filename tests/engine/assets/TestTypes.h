/*
 * Supplies the enum, records, data assets and components that the asset tests load, and registers
 * them with the engine. A type's Reflect pairs field names with its members, which is how the
 * engine reaches them by name. RegisterTestTypes has to run before content that uses these types
 * is loaded. Spinner and Recorder report their hooks to the shared HookLog, which tests read to
 * check order and clear between runs.
 */
#pragma once

// Small designer types of our own, registered the way the game's layers register theirs.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gradient.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"

namespace assets_test {

enum class Mood { Calm = 0, Angry = 1 };
// The numbers must match the enumerators above, since names and values are paired only here.
inline constexpr engine::EnumEntry MOOD_NAMES[] = {{"Calm", 0}, {"Angry", 1}};
// The unnamed parameter serves only to pick the overload by type, so another enum can have an
// EnumNames of its own.
inline std::span<const engine::EnumEntry> EnumNames(Mood) {
    return MOOD_NAMES;
}

struct Waypoint {
    glm::vec3 point{0.0f};
    float wait = 1.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("point", point);
        r.Field("wait", wait);
    }
};

struct Effect {
    // Sink owns derived effects through pointers to this base, so deleting them needs a virtual
    // destructor.
    virtual ~Effect() = default;
    virtual void Reflect(engine::Reflector&) {}
};
struct BurnEffect : Effect {
    float damagePerSecond = 1.0f;
    void Reflect(engine::Reflector& r) override { r.Field("damagePerSecond", damagePerSecond); }
};
struct SlowEffect : Effect {
    float factor = 1.0f;
    void Reflect(engine::Reflector& r) override { r.Field("factor", factor); }
};

class BehaviourState : public engine::DataAsset {
public:
    std::string label;
    int enterCount = 0; // run-time only, not a designer field
    void Reflect(engine::Reflector& r) override { r.Field("label", label); }
};
class ChaseState : public BehaviourState {
public:
    float speed = 1.0f;
    void Reflect(engine::Reflector& r) override {
        // The base call adds "label"; without it a ChaseState would expose only "speed".
        BehaviourState::Reflect(r);
        r.Field("speed", speed);
    }
};
class WaitState : public BehaviourState {
public:
    float seconds = 0.0f;
    void Reflect(engine::Reflector& r) override {
        BehaviourState::Reflect(r);
        r.Field("seconds", seconds);
    }
};
class Palette : public engine::DataAsset {
public:
    std::vector<engine::Color> colors;
    void Reflect(engine::Reflector& r) override { r.Field("colors", colors); }
};

// An asset kind owned by another layer, loaded through a registered loader.
struct Jingle {
    // The path the loader was asked for, so a test can tell which sound was loaded.
    std::string path;
};
class Playlist : public engine::DataAsset {
public:
    engine::AssetRef<Jingle> intro;
    void Reflect(engine::Reflector& r) override { r.Field("intro", intro); }
};

// Every field kind once.
class Sink : public engine::DataAsset {
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string title;
    glm::vec2 size2{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 bounds{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    glm::quat spin{1, 0, 0, 0};
    engine::Color tint;
    engine::Color glow;
    engine::LayerMask mask;
    engine::AnimationCurve falloff;
    engine::AnimationCurve pulse;
    engine::Gradient fade;
    Mood mood = Mood::Calm;
    Mood moodByNumber = Mood::Calm;
    Waypoint home;
    std::vector<Waypoint> route;
    std::vector<int> ids;
    std::vector<bool> switches;
    // The pointer's type is only the base; the object behind it can be either of the records
    // registered for Effect below.
    std::unique_ptr<Effect> effect;
    std::vector<std::unique_ptr<Effect>> effects;
    engine::AssetRef<engine::Template> spawn;
    engine::AssetRef<BehaviourState> state;
    std::string untouched = "default"; // absent from the file: keeps its default

    void Reflect(engine::Reflector& r) override {
        r.Field("flag", flag);
        r.Field("count", count);
        r.Field("big", big);
        r.Field("ratio", ratio);
        r.Field("precise", precise);
        r.Field("title", title);
        r.Field("size2", size2);
        r.Field("offset", offset);
        r.Field("bounds", bounds);
        r.Field("turn", turn);
        r.Field("spin", spin);
        r.Field("tint", tint);
        r.Field("glow", glow);
        r.Field("mask", mask);
        r.Field("falloff", falloff);
        r.Field("pulse", pulse);
        r.Field("fade", fade);
        r.Field("mood", mood);
        r.Field("moodByNumber", moodByNumber);
        r.Field("home", home);
        r.Field("route", route);
        r.Field("ids", ids);
        r.Field("switches", switches);
        r.Field("effect", effect);
        r.Field("effects", effects);
        r.Field("spawn", spawn);
        r.Field("state", state);
        r.Field("untouched", untouched);
    }
};

// What the hooks saw, in order: "Awake Turret/Barrel speed=3".
inline std::vector<std::string>& HookLog() {
    // Because the function is inline, all source files that include this header share this one
    // list. It is returned by reference so that callers can clear it.
    static std::vector<std::string> log;
    return log;
}

class Spinner : public engine::Component {
public:
    float speed = 1.0f;
    Mood mood = Mood::Calm;
    glm::vec3 axis{0, 1, 0};
    engine::ObjectRef<engine::GameObject> target;
    engine::ObjectRef<Spinner> buddy;
    engine::ObjectRef<engine::Transform> self;
    engine::AssetRef<engine::Template> spawn;
    engine::AssetRef<BehaviourState> state;

    void Reflect(engine::Reflector& r) override {
        r.Field("speed", speed);
        r.Field("mood", mood);
        r.Field("axis", axis);
        r.Field("target", target);
        r.Field("buddy", buddy);
        r.Field("self", self);
        r.Field("spawn", spawn);
        r.Field("state", state);
    }
    // After a copy, references to objects inside the copied tree have to lead to their copies; the
    // map tells which copy belongs to which original.
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }
    void Awake() override {
        // The cast drops the fraction, so a speed of 2.0 is logged as "speed=2", not
        // "speed=2.000000". The target part is left out when the reference is empty.
        HookLog().push_back("Awake " + gameObject().path() +
                            " speed=" + std::to_string(static_cast<int>(speed)) +
                            (target ? " target=" + target->name() : ""));
    }
};

// Awake and OnEnable are logged as separate lines with the object's full path, so tests can check
// their order across a tree and notice when only one of them ran.
class Recorder : public engine::Component {
public:
    void Awake() override { HookLog().push_back("Awake " + gameObject().path()); }
    void OnEnable() override { HookLog().push_back("OnEnable " + gameObject().path()); }
};

// Registers the test's types and layers once per run.
inline void RegisterTestTypes() {
    // One flag serves the whole program, as the function is inline. Fixtures can therefore call
    // this before each test, and only the first call registers anything.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterComponent<Spinner>("Spinner");
    engine::RegisterComponent<Recorder>("Recorder");
    engine::RegisterDataAsset<Sink>("Sink");
    engine::RegisterDataAsset<BehaviourState>("BehaviourState");
    engine::RegisterDataAsset<ChaseState>("ChaseState");
    engine::RegisterDataAsset<WaitState>("WaitState");
    engine::RegisterDataAsset<Palette>("Palette");
    engine::RegisterDataAsset<Playlist>("Playlist");
    engine::AssetLoaders::Register<Jingle>(
        "sound", [](const std::string& path) -> std::shared_ptr<Jingle> {
            // "Sounds/Theme" yields a Jingle holding that path, while "Music/Theme" and
            // "Sounds/Nope" yield null, which gives tests a sound that fails to load.
            return path.rfind("Sounds/", 0) == 0 && path != "Sounds/Nope"
                       ? std::make_shared<Jingle>(Jingle{path})
                       : nullptr;
        });
    // The concrete record comes first, then the base whose fields may hold it.
    engine::RegisterRecord<BurnEffect, Effect>("BurnEffect");
    engine::RegisterRecord<SlowEffect, Effect>("SlowEffect");
    // Layer names are set along with the types, so content can be loaded with them in place; the
    // Turret test expects layer 8.
    engine::Layers::SetName(8, "Enemy");
    engine::Layers::SetName(9, "Road");
}

// The fixture content of these tests.
inline std::string FixtureRoot() {
    // RUSHLINE_SOURCE_DIR must be defined by the build as a string holding the source folder; the
    // content path is built from it.
    return std::string(RUSHLINE_SOURCE_DIR) + "/tests/engine/assets/content";
}

} // namespace assets_test
