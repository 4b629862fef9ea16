/*
 * Random stress test of the object tree: components rewire the world from inside their own hooks,
 * and the result is compared with a few invariants after each frame. Every action picks its target
 * by walking the tree from the roots, and the check uses the same walk, so both see just what is
 * reachable. One seeded generator drives all the choices, which makes the order of the draws part
 * of each run.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

namespace engine {
namespace {

// Every object and component reachable from the roots.
void Walk(const GameObject& object, std::vector<const GameObject*>& objects,
          std::size_t& components) {
    objects.push_back(&object);
    components += object.components().size();
    for (const auto& child : object.children()) {
        Walk(*child, objects, components);
    }
}

// A component whose hooks change the hierarchy at random: create, destroy now or later,
// activate, deactivate, reparent, clone, enable and disable, picked by the world's one
// generator, so that a failing seed replays.
class Chaos : public Component {
public:
    explicit Chaos(std::mt19937* random) : _random(random) {}

    // Acting here can nest: an action that creates or enables another Chaos may run that one's
    // OnEnable before this call returns.
    void OnEnable() override {
        if (Roll(8) == 0) {
            Act();
        }
    }
    void Update() override { Act(); }
    void OnDisable() override {
        if (Roll(10) == 0) {
            Act();
        }
    }
    void OnDestroy() override {
        if (Roll(10) == 0) {
            Act();
        }
    }

private:
    // Gives 0 to sides - 1, so Roll(8) == 0 holds one time in eight. sides must be at least 1,
    // which is why Pick returns early on an empty list.
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(*_random); }

    GameObject* Pick() {
        // Gathered afresh for each pick, because any earlier action may have destroyed or moved
        // what an older list pointed to.
        std::vector<const GameObject*> objects;
        std::size_t components = 0;
        for (const auto& root : world().roots()) {
            Walk(*root, objects, components);
        }
        if (objects.empty()) {
            return nullptr;
        }
        return const_cast<GameObject*>(
            objects[static_cast<std::size_t>(Roll(static_cast<int>(objects.size())))]);
    }

    void Act() {
        GameObject* target = Pick();
        if (target == nullptr) {
            return;
        }
        switch (Roll(9)) {
        case 0:
        case 1:
            if (world().objectCount() < 150) {
                world()
                    .CreateObject("Made", Roll(2) == 0 ? target : nullptr)
                    ->AddComponent<Chaos>(_random);
            }
            break;
        case 2:
            // The target may be this component's own object or an ancestor of it, so nothing after
            // the switch touches a member.
            DestroyImmediate(target);
            break;
        case 3:
            // Delays of 0, 0.02 or 0.04.
            Destroy(target, Roll(3) * 0.02);
            break;
        case 4:
            target->SetActive(!target->activeSelf());
            break;
        case 5: {
            // Drawn from the whole tree, so it can be the target itself or one of its descendants.
            GameObject* parent = Pick();
            target->transform().SetParent(parent != nullptr ? &parent->transform() : nullptr,
                                          Roll(2) == 0);
            break;
        }
        case 6:
            if (world().objectCount() < 150) {
                Instantiate(*target, Roll(2) == 0 ? target->parent() : nullptr);
            }
            break;
        case 7:
            if (auto* other = target->GetComponent<Chaos>()) {
                other->SetEnabled(!other->enabled());
            }
            break;
        default:
            break;
        }
    }

    std::mt19937* _random;
};

// The invariants the object model keeps whatever the hooks do.
void CheckInvariants(const World& world, std::size_t registryBase) {
    std::vector<const GameObject*> objects;
    std::size_t components = 0;
    for (const auto& root : world.roots()) {
        Walk(*root, objects, components);
    }
    // The base leaves out objects alive before the world. An object with two components adds three
    // to both sides; a higher live count means something is no longer reachable from the roots.
    EXPECT_EQ(Object::LiveCount() - registryBase, objects.size() + components)
        << "every live object is in the hierarchy and nothing in it is freed";
    for (const GameObject* object : objects) {
        // Looking one level up is enough, since the parent is itself checked in this loop.
        bool parentActive = object->parent() == nullptr || object->parent()->activeInHierarchy();
        ASSERT_EQ(object->activeInHierarchy(), parentActive && object->activeSelf())
            << object->path();
        for (const auto& component : object->components()) {
            if (dynamic_cast<const Transform*>(component.get()) != nullptr) {
                continue;
            }
            ASSERT_EQ(component->isActiveAndEnabled(),
                      component->enabled() && object->activeInHierarchy())
                << object->path();
            // An implication: active requires awakened, while an inactive object's component may
            // be either.
            ASSERT_EQ(component->awakened() || !object->activeInHierarchy(), true)
                << object->path();
        }
    }
}

TEST(HierarchyChaos, HooksThatRewireTheTreeKeepItConsistent) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::size_t registryBase = Object::LiveCount();
        {
            // Declared after the generator and in its own scope, so hooks run by its teardown can
            // still roll, and it is gone before the final count.
            World world;
            for (int i = 0; i < 6; ++i) {
                world.CreateObject("Seed")->AddComponent<Chaos>(&random);
            }
            for (int frame = 0; frame < 120; ++frame) {
                world.Step();
                CheckInvariants(world, registryBase);
                // A failed ASSERT only leaves CheckInvariants, so the test has to stop itself
                // here.
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
        EXPECT_EQ(Object::LiveCount(), registryBase) << "the world frees everything it made";
    }
}

} // namespace
} // namespace engine
