/*
 * Runs a long random mix of changes to physics objects, both between steps and from inside contact
 * hooks, and checks that no hook fails and nothing is left registered. Each round applies a few
 * operations to objects picked at random, runs two queries while those changes are fresh, then
 * steps once. The Wrecker component draws from the same generator as the test, so destruction
 * inside hooks is part of the one seeded sequence. Objects are held through Ref handles, which
 * give null once the object is gone.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"

#include <random>

namespace engine::testing {
namespace {

// Destroys whatever it touches now and then, from inside the contact hooks.
class Wrecker : public Component {
public:
    // The generator belongs to the test and is only borrowed here, so it has to outlive every hook
    // call.
    explicit Wrecker(std::mt19937* random) : _random(random) {}
    void OnTriggerEnter(Collider& other) override { Maybe(other.gameObject()); }
    void OnCollisionEnter(const Collision& c) override { Maybe(*c.gameObject); }
    // About one stay in 50 flips the other collider on or off while its contact is being reported.
    // The floor is not spared, so it can end up disabled.
    void OnCollisionStay(const Collision& c) override {
        if ((*_random)() % 50 == 0) {
            c.collider->SetEnabled(!c.collider->enabled());
        }
    }

private:
    // Destroys the other object at once, about one time in 8. The draw comes before the name
    // check, so touching the floor uses up a number like any other contact. The floor survives
    // because the final count relies on it.
    void Maybe(GameObject& other) {
        if ((*_random)() % 8 == 0 && other.name() != "Floor") {
            DestroyImmediate(&other);
        }
    }
    std::mt19937* _random;
};

using ChurnTest = PhysicsTest;

// Objects made, switched, moved, re-layered, re-parented and destroyed at random between and
// inside steps: the sanitizers must stay quiet and the bookkeeping consistent.
TEST_F(ChurnTest, RandomLifeAndDeathKeepsThePhysicsConsistent) {
    std::mt19937 random(1234);
    // Case 5 moves objects between these two layers, so pairs can start or end through a layer
    // change alone.
    PhysicsLayers::SetMeet(3, 4, false);
    GameObject* floor = Floor();
    std::vector<Ref<GameObject>> objects;
    // Gives null for an empty list, where the modulo would divide by zero, and for an object
    // already destroyed. Dead handles stay in the list, so the operations below check for null
    // first.
    auto pick = [&]() -> GameObject* {
        if (objects.empty()) {
            return nullptr;
        }
        return objects[random() % objects.size()].get();
    };
    for (int step = 0; step < 400; ++step) {
        const int operations = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < operations; ++k) {
            GameObject* o = pick();
            // Cases 0 and 1 both create and the default takes 10 and 11, so creating and
            // re-parenting each get two chances in 12, the others one.
            switch (random() % 12) {
            case 0:
            case 1: {
                GameObject* parent = (random() % 3 == 0) ? pick() : nullptr;
                GameObject* made = world.CreateObject(
                    std::string("O").append(std::to_string(objects.size())), parent);
                made->transform().SetPosition({static_cast<float>(random() % 7) - 3.0f,
                                               1.0f + static_cast<float>(random() % 5),
                                               static_cast<float>(random() % 7) - 3.0f});
                switch (random() % 3) {
                case 0:
                    made->AddComponent<BoxCollider>();
                    break;
                case 1:
                    made->AddComponent<SphereCollider>();
                    break;
                default:
                    made->AddComponent<CapsuleCollider>();
                    break;
                }
                if (random() % 2 == 0) {
                    made->AddComponent<Rigidbody>();
                }
                if (random() % 4 == 0) {
                    // Asking for the base type finds whichever of the three colliders was just
                    // added.
                    made->GetComponent<Collider>()->SetIsTrigger(true);
                }
                if (random() % 3 == 0) {
                    made->AddComponent<Wrecker>(&random);
                }
                if (random() % 5 == 0) {
                    if (auto* joint = made->AddComponent<HingeJoint>()) {
                        // The new object joins the list only at the end of this case, so it cannot
                        // be picked as its own joint partner. A partner that is missing or has no
                        // body leaves the joint connected to null.
                        GameObject* other = pick();
                        joint->SetConnectedBody(other ? other->GetComponent<Rigidbody>() : nullptr);
                    }
                }
                Listen(made);
                objects.emplace_back(made);
                break;
            }
            case 2:
                if (o) {
                    o->SetActive(!o->activeSelf());
                }
                break;
            case 3:
                if (o) {
                    Destroy(o);
                }
                break;
            case 4:
                if (o) {
                    DestroyImmediate(o);
                }
                break;
            case 5:
                if (o) {
                    o->SetLayer(3 + static_cast<int>(random() % 2));
                }
                break;
            case 6:
                if (o && o->GetComponent<Rigidbody>()) {
                    o->GetComponent<Rigidbody>()->SetIsKinematic(random() % 2 == 0);
                }
                break;
            case 7:
                if (o && o->GetComponent<Collider>()) {
                    o->GetComponent<Collider>()->SetEnabled(random() % 2 == 0);
                }
                break;
            case 8:
                if (o) {
                    o->transform().SetPosition(o->transform().position() + glm::vec3(0, 0, 2));
                }
                break;
            case 9:
                if (o) {
                    // The scale is 0.5, 1 or 1.5, never zero.
                    o->transform().SetLocalScale(
                        glm::vec3(0.5f + 0.5f * static_cast<float>(random() % 3)));
                }
                break;
            case 10:
                if (o && o->GetComponent<Rigidbody>()) {
                    o->GetComponent<Rigidbody>()->SetEnabled(random() % 2 == 0);
                }
                break;
            default:
                if (o) {
                    GameObject* parent = pick();
                    // An object is never made its own parent; that pick, like a null one, detaches
                    // it instead.
                    o->transform().SetParent(parent && parent != o ? &parent->transform()
                                                                   : nullptr);
                }
                break;
            }
        }
        RaycastHit hit;
        // The results are ignored: the queries are here to run over colliders that were just
        // moved, switched or destroyed, before a step has dealt with them.
        physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 20.0f);
        physics.OverlapSphere({0.0f, 1.0f, 0.0f}, 2.0f);
        Steps(1);
    }
    EXPECT_EQ(world.hookErrorCount(), 0u);
    // Guards against an empty pass: without plenty of recorded hook calls, an error count of zero
    // would prove little.
    EXPECT_GT(lines.size(), 100u);
    // With everything gone but the floor, nothing is left behind.
    for (const Ref<GameObject>& o : objects) {
        if (GameObject* alive = o.get()) {
            DestroyImmediate(alive);
        }
    }
    floor->GetComponent<BoxCollider>()->SetEnabled(true); // wreckers may have switched it
    Steps(2);
    EXPECT_EQ(physics.stats().colliders, 1u);
    EXPECT_EQ(physics.stats().bodies, 0u);
    // Both counts are unsigned, so their sum is 0 only when each of them is.
    EXPECT_EQ(physics.stats().contactPairs + physics.stats().triggerPairs, 0u);
}

} // namespace
} // namespace engine::testing
