#pragma once

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/BundleBuilder.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfUnit.h"
#include "game/movement/MovementComponents.h"
#include "game/movement/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/units/UnitComponents.h"
#include "game/weapons/WeaponComponents.h"

#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The types the game's unit, weapon and effect templates use, registered once per binary.
inline void RegisterUnitTestTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterParticleTypes();
    engine::RegisterAnimationTypes();
    RegisterMovementComponents();
    RegisterUnitComponents();
    RegisterWeaponComponents();
}

// Designer fields written onto a live component, as a template's override would.
template <class C> void SetFields(C& component, const nlohmann::json& fields) {
    engine::JsonFieldReader reader(fields, {"test", "", "fields"});
    reader.ReadRecord([&component](engine::Reflector& r) { component.Reflect(r); });
}

struct UnitRecord {
    std::string strid;
    float hp = 3.0f;
    std::vector<float> sectors{4.0f, 30.0f};
    float regeneration = 0.0f;
};

// A world with physics on the game's content (the build's assets: unit, weapon and effect
// templates, the layer names), the game's bundle replaced by one made of the test's unit records,
// and a long road along +Z. Frames are 1/60 s, physics steps 0.02 s.
class UnitWorld : public ::testing::Test {
protected:
    UnitWorld() {
        RegisterUnitTestTypes();
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        engine::InstallPhysics(world);
        SetRecords({{"@unit_player", 10.0f},
                    {"@unit_rifleman", 3.0f},
                    {"@unit_shield", 5.0f},
                    {"@unit_brute", 6.0f},
                    {"@unit_shotgunner", 3.0f},
                    {"@unit_bomber", 2.0f},
                    {"@unit_boss", 40.0f, {6.0f, 44.0f}}});
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    ~UnitWorld() override {
        engine::Log::SetListener({});
        Configs::SetGame(nullptr);
        AudioManager::ResetInstance();
    }

    // The bundle of the unit records, and of whatever else `more` adds to it.
    void SetRecords(const std::vector<UnitRecord>& records,
                    const std::function<void(BundleBuilder&)>& more = {}) {
        BundleBuilder builder;
        for (const UnitRecord& record : records) {
            ConfUnit unit;
            unit.strid = record.strid;
            unit.health.hp = record.hp;
            unit.health.regeneration = record.regeneration;
            unit.sectors = record.sectors;
            builder.AddRecord(Configs::ID(record.strid), record.strid, unit.recordType().classId,
                              BundleBuilder::EncodeRecord(unit), ConfFormat::FMT_BIN);
        }
        if (more) {
            more(builder);
        }
        auto configs = std::make_shared<Configs>();
        configs->Load(std::make_unique<BufferStream>(builder.Build()));
        Configs::SetGame(configs);
    }

    engine::GameObject* Road() {
        engine::GameObject* road = world.CreateObject("Road");
        road->SetLayer(engine::Physics::NameToLayer("Road"));
        road->transform().SetPosition({0.0f, -0.5f, 150.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 400.0f});
        return road;
    }
    engine::GameObject* Obstacle(const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject* wall = world.CreateObject("Obstacle");
        wall->SetLayer(engine::Physics::NameToLayer("Obstacle"));
        wall->transform().SetPosition(position);
        wall->AddComponent<engine::BoxCollider>()->SetSize(size);
        return wall;
    }

    Unit* Spawn(const std::string& path, const glm::vec3& position, float yawDegrees) {
        engine::GameObject* made = engine::Assets::Instantiate(
            path, nullptr, position, engine::Mathf::Euler(0.0f, yawDegrees, 0.0f));
        return made->GetComponent<Unit>();
    }
    // The agent faces +Z, enemies face it (-Z).
    Unit* Agent(const glm::vec3& position = glm::vec3(0.0f)) {
        return Spawn("Characters/Player", position, 0.0f);
    }
    Unit* Rifleman(const glm::vec3& position) {
        return Spawn("Enemies/Rifleman", position, 180.0f);
    }
    Unit* ShieldBearer(const glm::vec3& position) {
        return Spawn("Enemies/ShieldBearer", position, 180.0f);
    }

    Unit* Brute(const glm::vec3& position) { return Spawn("Enemies/Brute", position, 180.0f); }
    Unit* Shotgunner(const glm::vec3& position) {
        return Spawn("Enemies/Shotgunner", position, 180.0f);
    }
    Unit* Bomber(const glm::vec3& position) { return Spawn("Enemies/Bomber", position, 180.0f); }
    // The boss faces the way it flies, as a level places it.
    Unit* Boss(const glm::vec3& position) { return Spawn("Enemies/Boss", position, 0.0f); }

    // The game's audio manager with the fight's sounds on silent clips. A world without the audio
    // system never plays a clip out, so a sound that was started stays playing: IsPlaying tells
    // whether it was played at all.
    AudioManager& Sounds() {
        engine::GameObject* object = world.CreateObject("Audio");
        object->SetActive(false);
        auto* manager = object->AddComponent<AudioManager>();
        manager->soundList.clear();
        for (const char* name :
             {"SwordHit", "GrenadeLaunch", "GrenadeExplosion", "GrenadeRicochet"}) {
            engine::PcmSound pcm;
            pcm.samples.assign(std::size_t(pcm.sampleRate), 1000);
            Sound sound;
            sound.name = name;
            sound.clipData = std::make_shared<engine::AudioClip>(name, pcm);
            manager->sounds.push_back(sound);
        }
        object->SetActive(true);
        return *manager;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    void RunFor(double seconds) { Steps(int(seconds * 60.0 + 0.5)); }

    TargetLocator& registry() { return TargetLocator::Of(world); }

    std::vector<std::string> errors; // error lines of the log
    engine::World world;
};

} // namespace game::testing
