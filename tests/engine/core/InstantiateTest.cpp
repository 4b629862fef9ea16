/*
 * Clones small object trees and compares the hooks the clones receive, their fields and their
 * place in the tree with the source. Recorders write their hooks into a shared journal, which a
 * test empties with Take() so that the next check sees just the hooks since then. The trees are
 * built inactive where the wake order matters, because adding a component to an active object
 * wakes it on the spot. The last tests use local component types to cover the failing copy and the
 * copied fields.
 */
#include "tests/engine/core/HookRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;

class Instantiating : public ::testing::Test {
protected:
    // Declared before the world and so destroyed after it: the recorders keep a raw pointer to the
    // journal and write to it during teardown.
    Journal journal;
    World world;

    // A prototype tree: Enemy (r) / Model (m) / Weapon (w), and Enemy / Shield (s, inactive).
    GameObject* BuildPrototype() {
        GameObject* enemy = world.CreateObject("Enemy");
        // Switched off before the recorders are added, so that their Awake is deferred and
        // building the tree writes nothing.
        enemy->SetActive(false);
        enemy->SetTag("Enemy");
        enemy->SetLayer(9);
        GameObject* model = world.CreateObject("Model", enemy);
        GameObject* weapon = world.CreateObject("Weapon", model);
        GameObject* shield = world.CreateObject("Shield", enemy);
        shield->SetActive(false);
        model->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        Recorder* r = enemy->AddComponent<Recorder>(&journal, "r");
        // Points inside the tree, so a clone that kept the old pointer would refer to the
        // prototype's weapon.
        r->link = Ref<GameObject>(weapon);
        // A disabled component on an active object still gets Awake but no OnEnable, which is why
        // "m.OnEnable" is absent from the expected lists.
        model->AddComponent<Recorder>(&journal, "m")->SetEnabled(false);
        weapon->AddComponent<Recorder>(&journal, "w");
        shield->AddComponent<Recorder>(&journal, "s");
        return enemy;
    }
};

TEST_F(Instantiating, CopiesTheTreeAndWakesItParentsFirstBeforeReturning) {
    GameObject* prototype = BuildPrototype();
    prototype->SetActive(true); // the clone's activeSelf follows the source
    // Drops the hooks of the prototype's own waking, leaving the clone's alone in the next Take().
    journal.Take();

    // The whole tree is copied and remapped before the first Awake, so a waking component already
    // finds its links pointing into the copy. Shield's own flag is off, so "s" gets OnCloned but
    // does not wake.
    GameObject* copy = world.Instantiate(*prototype, nullptr, {5.0f, 0.0f, 10.0f},
                                         Mathf::Euler(0.0f, 90.0f, 0.0f));
    ASSERT_NE(copy, nullptr);
    EXPECT_THAT(journal.Take(),
                ElementsAre("r.OnCloned", "m.OnCloned", "w.OnCloned", "s.OnCloned", "r.Awake",
                            "r.OnEnable", "m.Awake", "w.Awake", "w.OnEnable"));
    EXPECT_EQ(copy->name(), "Enemy");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->childCount(), 2u);
    GameObject* weapon = copy->Find("Model/Weapon");
    ASSERT_NE(weapon, nullptr);
    EXPECT_NE(weapon, prototype->Find("Model/Weapon"));
    EXPECT_FALSE(copy->Find("Shield")->activeSelf());
    EXPECT_FALSE(copy->Find("Model")->GetComponent<Recorder>()->enabled());
    // The model keeps its local offset under the placed root: 1 m up, turned with the root.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(copy->Find("Model")->transform().position(),
                                           glm::vec3(5.0f, 1.0f, 10.0f), 1e-5f)));

    auto* r = copy->GetComponent<Recorder>();
    EXPECT_EQ(r->link.get(), weapon) << "references inside the tree follow the copy";

    copy->Find("Shield")->SetActive(true); // the inactive part wakes when first activated
    EXPECT_THAT(journal.Take(), ElementsAre("s.Awake", "s.OnEnable"));
}

TEST_F(Instantiating, InactiveSourceGivesASleepingCopy) {
    GameObject* prototype = BuildPrototype();
    GameObject* holder = world.CreateObject("Holder");
    GameObject* copy = world.Instantiate(*prototype, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_THAT(journal.Take(),
                ElementsAre("r.OnCloned", "m.OnCloned", "w.OnCloned", "s.OnCloned"));
    copy->SetActive(true);
    EXPECT_THAT(journal.Take(),
                ElementsAre("r.Awake", "r.OnEnable", "m.Awake", "w.Awake", "w.OnEnable"));
}

// The copy becomes a child of the object being copied. Root ends with Child and the copy (2), and
// the copy holds just its own Child (1): it must not pick up itself.
TEST_F(Instantiating, CloningUnderItsOwnSourceCopiesTheSourceAsItWas) {
    GameObject* root = world.CreateObject("Root");
    world.CreateObject("Child", root);
    GameObject* copy = world.Instantiate(*root, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(root->childCount(), 2u);
    EXPECT_EQ(copy->childCount(), 1u);
}

TEST_F(Instantiating, ComponentThatCannotBeCopiedFailsCleanly) {
    struct Unique : Component {
        std::unique_ptr<int> value = std::make_unique<int>(1);
    };
    GameObject* prototype = world.CreateObject("P");
    world.CreateObject("Child", prototype)->AddComponent<Unique>();
    // Taken after the prototype is built, so an equal count after the failure shows that no partly
    // built copy was left behind.
    std::size_t before = world.objectCount();
    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            errors.push_back(line);
        }
    });
    EXPECT_EQ(world.Instantiate(*prototype), nullptr);
    // The listener refers to the local vector, so it is removed before the ASSERT below can leave
    // the test early.
    Log::SetListener(nullptr);
    EXPECT_EQ(world.objectCount(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Unique on \"P/Child\" cannot be copied"));
}

TEST_F(Instantiating, CopiesDesignerFieldsThroughTheCopyConstructor) {
    struct Speed : Component {
        float speed = 1.0f;
        std::vector<int> lanes;
    };
    GameObject* prototype = world.CreateObject("P");
    Speed* source = prototype->AddComponent<Speed>();
    source->speed = 7.5f;
    source->lanes = {1, 2, 3};
    source->SetEnabled(false);
    GameObject* copy = Instantiate(*prototype);
    Speed* copied = copy->GetComponent<Speed>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source);
    EXPECT_EQ(copied->speed, 7.5f);
    EXPECT_EQ(copied->lanes, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(copied->enabled());
    // The copied enabled flag is false, which holds back OnEnable but not Awake.
    EXPECT_TRUE(copied->awakened());
    // The fields come from the source, but the owner has to be the new object.
    EXPECT_EQ(&copied->gameObject(), copy);
}

} // namespace
} // namespace engine
