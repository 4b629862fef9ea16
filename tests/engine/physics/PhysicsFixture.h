/*
 * Gives physics tests a ready world, short helpers that build objects in it, and a log of the
 * contacts they hear. A test builds its scene, attaches a HookLog with Listen where it cares about
 * contacts, advances time with Steps, and then searches the shared lines with Count and IndexOf.
 * The layer tables are static, so they are reset both before and after each test.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::testing {

// Writes every contact hook its object hears as "<object> <Hook> <other object>".
class HookLog : public Component {
public:
    // The vector is borrowed, not owned, and must outlive this component.
    explicit HookLog(std::vector<std::string>* lines) : _lines(lines) {}

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider);
        lastEnter = c;
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }

    // Each enter overwrites it, so it holds the latest one only, for details the text lines leave
    // out.
    Collision lastEnter;

private:
    void Note(const char* hook, Collider& other) {
        _lines->push_back(gameObject().name() + " " + hook + " " + other.gameObject().name());
    }
    std::vector<std::string>* _lines;
};

// A world with physics, stepped one physics step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world.AddSystem<PhysicsSystem>()) {
        PhysicsLayers::Reset();
        // With one physics step per frame, Steps(50) covers one second.
        world.SetFrameTime(0.02);
    }
    ~PhysicsTest() override { PhysicsLayers::Reset(); }

    // A static box, or a body when mass > 0.
    GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    float mass = 0.0f, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        // Without a positive mass there is no Rigidbody, so GetComponent<Rigidbody>() on such an
        // object finds none.
        if (mass > 0.0f) {
            o->AddComponent<Rigidbody>()->SetMass(mass);
        }
        return o;
    }
    GameObject* Ball(const std::string& name, const glm::vec3& position, float radius,
                     float mass = 0.0f) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        if (mass > 0.0f) {
            o->AddComponent<Rigidbody>()->SetMass(mass);
        }
        return o;
    }
    // Centred at -0.5 and 1 high, so its top lies at y = 0; it reaches 20 units from the origin
    // along x and z.
    GameObject* Floor() { return Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }
    HookLog* Listen(GameObject* o) { return o->AddComponent<HookLog>(&lines); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    // Counts whole-line matches, so the text must be exactly what Note builds, such as "A
    // TriggerEnter B".
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Position of the first occurrence, or -1.
    int IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    std::vector<std::string> lines; // outlives the world, whose teardown may still log
    World world;
    // Bound in the constructor to the system added to `world`, so it must stay declared after it:
    // members are initialised in declaration order.
    PhysicsSystem& physics;
};

} // namespace engine::testing
