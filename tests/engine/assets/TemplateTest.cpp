/*
 * Instantiates templates from the fixture content and checks the object trees that come out:
 * fields, bound references, hook order, nested overrides and caching. SetUp registers the test
 * types, selects the content folder and empties the hook log before each test. Objects made
 * without a parent can be found through the fixture's `_world`, although the Instantiate calls on
 * Assets never name it. Hook checks read the log that Spinner and Recorder write, so they must
 * come after the calls that wake the objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <glm/gtc/quaternion.hpp>

#include "TestTypes.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace assets_test;
using engine::AssetError;
using engine::Assets;
using engine::GameObject;

namespace {

class AssetsTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // Set for each test, because the reread test below leaves the root pointing at a folder it
        // has removed.
        Assets::SetRoot(FixtureRoot());
        // The log is one static list for the whole run; lines left by an earlier test would
        // otherwise satisfy or break the checks of this one.
        HookLog().clear();
    }

    // The index of the first hook line that starts with `prefix`, or -1.
    static int LineOf(const std::string& prefix) {
        const auto& log = HookLog();
        for (std::size_t i = 0; i < log.size(); ++i) {
            // Searching backwards from position 0 can match only at the start of the line. A
            // prefix also matches longer paths: "Awake Turret" fits "Awake Turret/Barrel" too, and
            // the earliest such line wins.
            if (log[i].rfind(prefix, 0) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // GoogleTest builds a new fixture object for each test, so every test gets a world of its own.
    engine::World _world;
};

TEST_F(AssetsTemplates, BuildsTheDescribedTree) {
    GameObject* turret = Assets::Instantiate("Templates/Turret");
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->name(), "Turret");
    EXPECT_EQ(turret->tag(), "Enemy");
    // RegisterTestTypes names layer 8 "Enemy".
    EXPECT_EQ(turret->layer(), 8);
    EXPECT_TRUE(turret->activeInHierarchy());
    EXPECT_EQ(turret->transform().localPosition(), glm::vec3(0, 1, 0));

    GameObject* barrel = turret->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->transform().localScale(), glm::vec3(2));
    glm::vec3 forward = barrel->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_EQ(barrel->GetComponent<Spinner>()->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(barrel->GetComponent<Spinner>()->speed, 3.0f);
    EXPECT_NE(turret->Find("Barrel/Tip"), nullptr);
    ASSERT_NE(turret->Find("Hidden"), nullptr);
    EXPECT_FALSE(turret->Find("Hidden")->activeSelf());

    // Components in the order written, after the transform.
    ASSERT_EQ(turret->components().size(), 3u);
    EXPECT_NE(dynamic_cast<Recorder*>(turret->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Spinner*>(turret->components()[2].get()), nullptr);
    EXPECT_FLOAT_EQ(turret->GetComponent<Spinner>()->speed, 2.0f);
}

TEST_F(AssetsTemplates, ObjectReferencesBindInsideEachInstance) {
    GameObject* first = Assets::Instantiate("Templates/Turret");
    GameObject* second = Assets::Instantiate("Templates/Turret");
    ASSERT_NE(first, second);
    // Both instances exist before either is checked, so a reference bound into the wrong tree
    // would show up here as a different pointer.
    for (GameObject* turret : {first, second}) {
        auto* spinner = turret->GetComponent<Spinner>();
        EXPECT_EQ(spinner->target.get(), turret->Find("Barrel/Tip"));
        EXPECT_EQ(spinner->buddy.get(), turret->Find("Barrel")->GetComponent<Spinner>());
        EXPECT_EQ(spinner->self.get(), &turret->transform());
        EXPECT_FALSE(turret->Find("Barrel")->GetComponent<Spinner>()->target); // left out: none
    }
    // The references are weak: destroying one instance's tip clears only its own reference.
    engine::DestroyImmediate(first->Find("Barrel/Tip"));
    EXPECT_FALSE(first->GetComponent<Spinner>()->target);
    EXPECT_TRUE(second->GetComponent<Spinner>()->target);
}

TEST_F(AssetsTemplates, ACloneOfAnInstanceRemapsItsReferences) {
    GameObject* original = Assets::Instantiate("Templates/Base");
    // This copies the live object instead of building from the template again. The references are
    // then moved over by Spinner::OnCloned, so each one is compared with an object found inside
    // the clone.
    GameObject* clone = _world.Instantiate(*original);
    ASSERT_NE(clone, nullptr);
    auto* gun = clone->Find("Gun")->GetComponent<Spinner>();
    EXPECT_EQ(gun->target.get(), clone->Find("Gun/Barrel/Tip"));
    EXPECT_EQ(gun->buddy.get(), clone->Find("Pad")->GetComponent<Spinner>());
    EXPECT_EQ(gun->self.get(), &clone->Find("Gun")->transform());
    EXPECT_FLOAT_EQ(gun->speed, 7.0f);
    // Assets stay shared.
    EXPECT_EQ(clone->Find("Pad")->GetComponent<Spinner>()->spawn.get(),
              original->Find("Pad")->GetComponent<Spinner>()->spawn.get());
}

TEST_F(AssetsTemplates, HooksRunAfterFieldsAreSetParentsFirst) {
    Assets::Instantiate("Templates/Turret");
    // Awake saw its fields and its bound reference, before Instantiate returned.
    EXPECT_GE(LineOf("Awake Turret speed=2 target=Tip"), 0);
    int root = LineOf("Awake Turret");
    int barrel = LineOf("Awake Turret/Barrel");
    int tip = LineOf("Awake Turret/Barrel/Tip");
    ASSERT_GE(root, 0);
    // If the barrel woke first, the lookup for "Awake Turret" would stop at the barrel's line as
    // well; both indices would be equal and this strict comparison would fail.
    EXPECT_LT(root, barrel);
    EXPECT_LT(barrel, tip);
    EXPECT_LT(LineOf("OnEnable Turret"), LineOf("OnEnable Turret/Barrel"));
    // An inactive object is woken when it is first activated.
    EXPECT_EQ(LineOf("Awake Turret/Hidden"), -1);
    // Activation runs Awake inside the SetActive call, so the log can be read straight after it.
    _world.Find("Turret/Hidden")->SetActive(true);
    EXPECT_GE(LineOf("Awake Turret/Hidden"), 0);
}

TEST_F(AssetsTemplates, ComponentsCanStartSwitchedOff) {
    GameObject* root = Assets::Instantiate("Templates/Switches");
    ASSERT_NE(root, nullptr);
    GameObject* turret = root->Find("Turret");
    ASSERT_NE(turret, nullptr);
    // Switched off in the file itself and through a nested template's overrides; the others
    // (and the Spinner beside the overridden Recorder) stay on.
    EXPECT_FALSE(root->GetComponent<Recorder>()->enabled());
    EXPECT_TRUE(root->Find("On")->GetComponent<Recorder>()->enabled());
    EXPECT_FALSE(turret->GetComponent<Recorder>()->enabled());
    EXPECT_TRUE(turret->GetComponent<Spinner>()->enabled());
    EXPECT_FALSE(turret->Find("Barrel")->GetComponent<Recorder>()->enabled());
    EXPECT_TRUE(turret->Find("Barrel/Tip")->GetComponent<Recorder>()->enabled());
    // No enable hook for a component that starts off; switching it on runs it.
    auto hooks = [](const std::string& line) {
        // Whole lines are compared here, unlike in LineOf, so "OnEnable Switches" does not count
        // "OnEnable Switches/On". Counting also tells a hook that ran twice from one that ran
        // once.
        return std::count(HookLog().begin(), HookLog().end(), line);
    };
    EXPECT_EQ(hooks("OnEnable Switches"), 0);
    EXPECT_EQ(hooks("OnEnable Switches/Turret"), 0);
    EXPECT_EQ(hooks("OnEnable Switches/Turret/Barrel"), 0);
    EXPECT_EQ(hooks("OnEnable Switches/On"), 1);
    EXPECT_EQ(hooks("OnEnable Switches/Turret/Barrel/Tip"), 1);
    root->GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(hooks("OnEnable Switches"), 1);
}

TEST_F(AssetsTemplates, NestedTemplatesTakeTheirOverrides) {
    GameObject* base = Assets::Instantiate("Templates/Base");
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->childCount(), 3u);
    // Children are checked by position: the first and second are both built from the Turret
    // template, one with overrides and one without.
    GameObject* gun = base->GetChild(0);
    GameObject* plain = base->GetChild(1);
    GameObject* pad = base->GetChild(2);
    EXPECT_EQ(gun->name(), "Gun");
    EXPECT_EQ(plain->name(), "Turret"); // not renamed: the nested template's own name
    EXPECT_EQ(gun->transform().localPosition(), glm::vec3(5, 0, 0));
    // This is the position a Turret has when it is instantiated alone.
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(gun->tag(), "Enemy");

    auto* gunSpinner = gun->GetComponent<Spinner>();
    // The override's 7 replaces the 2 that the Turret template gives its root Spinner.
    EXPECT_FLOAT_EQ(gunSpinner->speed, 7.0f);
    // An override's path starts at the root of the file that wrote it, the nested template's
    // own paths at the nested root.
    EXPECT_EQ(gunSpinner->buddy.get(), pad->GetComponent<Spinner>());
    EXPECT_EQ(gunSpinner->target.get(), gun->Find("Barrel/Tip"));
    EXPECT_EQ(gun->Find("Barrel")->tag(), "Barrel");
    EXPECT_EQ(gun->Find("Barrel")->GetComponent<Spinner>()->mood, Mood::Calm);
    EXPECT_FLOAT_EQ(gun->Find("Barrel")->GetComponent<Spinner>()->speed, 3.0f); // not overridden
    // activeInHierarchy needs the object and all its parents to be active, so this covers the
    // override of a child that the Turret template leaves switched off.
    EXPECT_TRUE(gun->Find("Hidden")->activeInHierarchy());

    // The other instance of the same nested template is untouched by those overrides.
    EXPECT_FLOAT_EQ(plain->GetComponent<Spinner>()->speed, 2.0f);
    EXPECT_EQ(plain->GetComponent<Spinner>()->buddy.get(),
              plain->Find("Barrel")->GetComponent<Spinner>());
    EXPECT_EQ(plain->Find("Barrel")->GetComponent<Spinner>()->mood, Mood::Angry);
    EXPECT_FALSE(plain->Find("Hidden")->activeSelf());
}

TEST_F(AssetsTemplates, ReferencesToOtherAssetsAreLoaded) {
    GameObject* base = Assets::Instantiate("Templates/Base");
    auto* pad = base->Find("Pad")->GetComponent<Spinner>();
    EXPECT_EQ(pad->target.get(), base->Find("Gun/Barrel"));
    ASSERT_TRUE(pad->state);
    // Comparing pointers, not contents, shows that the reference and a direct Load share one
    // object.
    EXPECT_EQ(pad->state.get(), Assets::Load<BehaviourState>("Data/States/Wait").get());
    ASSERT_TRUE(pad->spawn);
    // This overload takes the template already loaded through the reference and puts the new
    // object under `base`.
    GameObject* crate = Assets::Instantiate(*pad->spawn, base);
    EXPECT_EQ(crate->name(), "Crate");
    EXPECT_EQ(crate->parent(), base);
    EXPECT_EQ(crate->tag(), "Breakable");
}

TEST_F(AssetsTemplates, EulerAnglesFollowTheTransformsOrder) {
    for (glm::vec3 degrees :
         {glm::vec3(30, 45, 60), glm::vec3(-80, 10, 170), glm::vec3(0, 0, 90)}) {
        glm::quat read{};
        engine::JsonFieldReader({degrees.x, degrees.y, degrees.z}, {"test", "", "rotation"})
            .ReadValue(read);
        GameObject* probe = _world.CreateObject("Probe");
        probe->transform().SetLocalEulerAngles(degrees);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1; its absolute value is near 1 exactly when both unit quaternions turn the same way.
        EXPECT_NEAR(std::abs(glm::dot(read, probe->transform().localRotation())), 1.0f, 1e-5f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
}

TEST_F(AssetsTemplates, PlacesTheRootAtAWorldPoseUnderAParent) {
    GameObject* holder = _world.CreateObject("Holder");
    holder->transform().SetPosition({10, 0, 0});
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The pose is in world space. With the holder at x = 10, the root needs a local x of -9 to
    // stand at 1; a pose taken as local would put it at 11.
    GameObject* turret = Assets::Instantiate("Templates/Turret", holder, {1, 2, 3}, turn);
    EXPECT_EQ(turret->parent(), holder);
    glm::vec3 position = turret->transform().position();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, 3.0f, 1e-5f);
    // A quarter turn about Y carries the forward axis from +Z to +X.
    EXPECT_NEAR(turret->transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(AssetsTemplates, InstantiatingAgainDoesNotRereadTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path root =
        fs::temp_directory_path() / ("rushline-assets-reread-" + std::to_string(::getpid()));
    fs::create_directories(root / "Templates");
    fs::copy_file(FixtureRoot() + "/Templates/Crate.json", root / "Templates/Crate.json",
                  fs::copy_options::overwrite_existing);
    Assets::SetRoot(root);
    EXPECT_EQ(Assets::Instantiate("Templates/Crate")->name(), "Crate");
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the next Instantiate.
    std::ofstream(root / "Templates/Crate.json") << "{ this is no longer JSON";
    GameObject* again = Assets::Instantiate("Templates/Crate");
    EXPECT_EQ(again->name(), "Crate");
    EXPECT_EQ(again->tag(), "Breakable");
    // Without the cached template the next call has to read the broken file, which shows that the
    // two calls before it were not both reading from disk.
    Assets::ClearCache();
    EXPECT_THROW(Assets::Instantiate("Templates/Crate"), AssetError);
    fs::remove_all(root);
}

} // namespace
