#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Joins its world's registry while enabled, as the engine's served components do, and runs a
// test's action when the registry visits it.
class Served : public Component {
public:
    void OnEnable() override { ComponentRegistry<Served>::Of(world()).Add(*this); }
    void OnDisable() override {
        if (auto* registry = ComponentRegistry<Served>::Find(world())) {
            registry->Remove(*this);
        }
    }

    std::function<void()> onVisit;
};

// A component that no registry serves; the test adds it by hand.
class Unlisted : public Component {};

class ComponentRegistryTest : public ::testing::Test {
protected:
    Served& Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject(name, parent);
        return *object->AddComponent<Served>();
    }

    // The names of the members, in the registry's order (a walk and the copy must agree).
    std::vector<std::string> Names() {
        std::vector<std::string> walked;
        std::vector<std::string> copied;
        if (auto* registry = ComponentRegistry<Served>::Find(world)) {
            registry->ForEach([&](Served& s) { walked.push_back(s.name()); });
            for (Served* s : registry->members()) {
                copied.push_back(s->name());
            }
        }
        EXPECT_EQ(walked, copied);
        return walked;
    }

    World world;
};

// Members come in the order they were enabled (a child made after another root comes after it),
// one switched off leaves, one switched back on comes last, and a destroyed one is gone.
TEST_F(ComponentRegistryTest, MembersFollowEnablingInOrder) {
    EXPECT_EQ(ComponentRegistry<Served>::Find(world), nullptr);
    Served& a = Make("A");
    Make("B");
    Make("C", &a.gameObject());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));

    a.SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
    a.SetEnabled(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
    a.gameObject().SetActive(false); // takes its child C with it
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
    a.gameObject().SetActive(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
    DestroyImmediate(world.Find("B"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));

    auto& registry = *ComponentRegistry<Served>::Find(world);
    EXPECT_EQ(registry.First([](const Served& s) { return s.name() == "C"; }),
              world.Find("A/C")->GetComponent<Served>());
    EXPECT_EQ(registry.First([](const Served& s) { return s.name() == "B"; }), nullptr);

    World other;
    EXPECT_EQ(ComponentRegistry<Served>::Find(other), nullptr);
    other.CreateObject("Elsewhere")->AddComponent<Served>();
    EXPECT_EQ(ComponentRegistry<Served>::Find(other)->members().size(), 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

// A member held but never taken out (destroyed without its OnDisable reaching the registry) is
// skipped rather than followed; closing up the emptied places keeps order and bookkeeping.
TEST_F(ComponentRegistryTest, GoneMembersAreSkippedAndTheListClosesUp) {
    auto& registry = ComponentRegistry<Served>::Of(world);
    GameObject* stray = world.CreateObject("Stray");
    ComponentRegistry<Unlisted>::Of(world).Add(*stray->AddComponent<Unlisted>());
    DestroyImmediate(stray);
    EXPECT_TRUE(ComponentRegistry<Unlisted>::Find(world)->members().empty());

    std::vector<Served*> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(&Make(std::string("S").append(std::to_string(i))));
    }
    for (int i = 0; i < 8; ++i) { // the list closes up on the way
        made[std::size_t(i)]->SetEnabled(false);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"S8", "S9"}));
    made[9]->SetEnabled(false); // found in its new place
    made[0]->SetEnabled(true);
    made[0]->SetEnabled(true); // a second add keeps one place
    registry.Add(*made[0]);
    EXPECT_EQ(Names(), (std::vector<std::string>{"S8", "S0"}));
}

// A walk may switch members off, switch new ones on or destroy the one it visits: one taken out
// is not visited, one added waits for the next walk, and nothing is visited twice.
TEST_F(ComponentRegistryTest, WalkingIsSafeWhileMembersComeAndGo) {
    Served& first = Make("First");
    Served& second = Make("Second");
    Served& third = Make("Third");
    std::vector<std::string> visited;
    first.onVisit = [&] {
        third.SetEnabled(false);
        Make("Late");
    };
    second.onVisit = [&] { DestroyImmediate(&second.gameObject()); };
    auto& registry = *ComponentRegistry<Served>::Find(world);
    registry.ForEach([&](Served& s) {
        visited.push_back(s.name());
        if (s.onVisit) {
            auto action = s.onVisit;
            action();
        }
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"First", "Second"}));
    first.onVisit = nullptr;
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Late"}));
}

} // namespace
} // namespace engine
