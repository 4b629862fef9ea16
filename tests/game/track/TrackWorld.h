#pragma once

#include "tests/game/units/UnitWorld.h"

#include "engine/assets/Template.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/ContactCounter.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackComponents.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace game::testing {

// Runs its unit every physics tick, as the running behaviours do.
class RunsAlong : public engine::Component {
public:
    void FixedUpdate() override {
        if (Unit* unit = GetComponent<Unit>(); unit && unit->IsAlive() && unit->movement()) {
            unit->movement()->Run();
        }
    }
};

// The units' world with the track's objects known, built from the game's templates or from
// templates written in the test, on a long road.
class TrackWorld : public UnitWorld {
protected:
    TrackWorld() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterTrackComponents();
            engine::RegisterPathComponents();
        }
        world.MakeCurrent();
    }

    engine::GameObject* Build(const nlohmann::json& source) {
        auto parsed = engine::Template::Parse(
            "Test/TrackObject", source,
            [](const std::string& path, const std::string&, const std::string&) {
                return std::shared_ptr<const engine::Template>(engine::Assets::LoadTemplate(path));
            });
        return parsed->Instantiate(world, nullptr, nullptr, nullptr, true);
    }
    engine::GameObject* Place(const std::string& path, const glm::vec3& position) {
        return engine::Assets::Instantiate(path, nullptr, position,
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // A crate of a metre, a dynamic body with gravity as asked, that counts its contacts.
    engine::GameObject* Crate(const glm::vec3& position, bool gravity = true) {
        engine::GameObject* crate = world.CreateObject("Crate");
        crate->SetActive(false);
        crate->transform().SetPosition(position);
        crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
        crate->AddComponent<engine::Rigidbody>()->SetUseGravity(gravity);
        crate->AddComponent<engine::ContactCounter>();
        crate->SetActive(true);
        return crate;
    }
};

} // namespace game::testing
