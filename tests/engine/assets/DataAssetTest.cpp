/*
 * Loads the valid fixture assets and checks what comes out: the value of each kind of field, the
 * sharing of cached instances, copies, default instances, access to plain files and the JSON
 * written back. Most tests start from Data/Sink, which has a field of nearly every kind, so a
 * change to that fixture shows up in several of them. The fixture folder is only read, never
 * written.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TestTypes.h"
#include "engine/assets/JsonFieldWriter.h"

using namespace assets_test;
using engine::AssetError;
using engine::Assets;

namespace {

class AssetsDataAssets : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Assets::SetRoot(FixtureRoot());
    }
};

// The expected values mirror the fixture file, so the two have to change together.
TEST_F(AssetsDataAssets, LoadsEveryFieldKind) {
    auto sink = Assets::Load<Sink>("Data/Sink");
    ASSERT_TRUE(sink);
    EXPECT_EQ(sink->assetPath(), "Data/Sink");
    EXPECT_TRUE(sink->flag);
    EXPECT_EQ(sink->count, -7);
    // Beyond the 32-bit range, which ends at 4294967295 even without a sign, so the field must be
    // read as 64 bits.
    EXPECT_EQ(sink->big, 9000000000);
    EXPECT_FLOAT_EQ(sink->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(sink->precise, 0.125);
    EXPECT_EQ(sink->title, "Sink");
    EXPECT_EQ(sink->size2, glm::vec2(1, 2));
    EXPECT_EQ(sink->offset, glm::vec3(1.5f, -2, 3));
    EXPECT_EQ(sink->bounds, glm::vec4(1, 2, 3, 4));
    // [0, 90, 0] in Euler degrees turns +Z into +X.
    glm::vec3 forward = sink->turn * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // A quaternion is normalised: [0, 0, 0, 2] is the identity.
    EXPECT_NEAR(sink->spin.w, 1.0f, 1e-6f);
    EXPECT_EQ(sink->tint, engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(sink->glow.r, 1.0f);
    EXPECT_NEAR(sink->glow.a, 128.0f / 255.0f, 1e-6f);
    // Bits 8 and 9 together are 256 + 512 = 768; the writer test below turns the same mask back
    // into the names Enemy and Road.
    EXPECT_EQ(sink->mask.value, (1u << 8) | (1u << 9));
    // Keys without tangents make straight segments.
    EXPECT_NEAR(sink->falloff.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(sink->falloff.Evaluate(1.5f), 5.0f, 1e-5f);
    EXPECT_EQ(sink->pulse.postWrap(), engine::CurveWrap::PingPong);
    // Ping-pong runs backwards after the end, so on a curve from 0 to 1 the time 1.75 folds back
    // to 2 - 1.75 = 0.25.
    EXPECT_NEAR(sink->pulse.Evaluate(1.75f), sink->pulse.Evaluate(0.25f), 1e-5f);
    EXPECT_NEAR(sink->fade.Evaluate(0.5f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(sink->fade.Evaluate(0.5f).a, 0.5f, 1e-5f);
    EXPECT_EQ(sink->mood, Mood::Angry);
    // An enum can be given by its number as well as by its name.
    EXPECT_EQ(sink->moodByNumber, Mood::Angry);
    EXPECT_EQ(sink->home.point, glm::vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(sink->home.wait, 2.0f);
    ASSERT_EQ(sink->route.size(), 2u);
    EXPECT_FLOAT_EQ(sink->route[0].wait, 1.0f); // left out: the record's default
    EXPECT_FLOAT_EQ(sink->route[1].wait, 0.5f);
    EXPECT_EQ(sink->ids, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(sink->switches, (std::vector<bool>{true, false, true}));
    // The cast gives null unless the object really is a BurnEffect, so this proves that the
    // concrete type was built behind the base pointer.
    auto* burn = dynamic_cast<BurnEffect*>(sink->effect.get());
    ASSERT_NE(burn, nullptr);
    EXPECT_FLOAT_EQ(burn->damagePerSecond, 4.0f);
    ASSERT_EQ(sink->effects.size(), 3u);
    EXPECT_NE(dynamic_cast<SlowEffect*>(sink->effects[0].get()), nullptr);
    // An empty entry keeps its place in the list, so the effect after it stays at index 2.
    EXPECT_EQ(sink->effects[1], nullptr);
    EXPECT_NE(dynamic_cast<BurnEffect*>(sink->effects[2].get()), nullptr);
    ASSERT_TRUE(sink->spawn);
    EXPECT_EQ(sink->spawn->path(), "Templates/Crate");
    ASSERT_TRUE(sink->state);
    EXPECT_FLOAT_EQ(dynamic_cast<ChaseState&>(*sink->state).speed, 6.0f);
    // A field that the file leaves out keeps the value its type gives it.
    EXPECT_EQ(sink->untouched, "default");
}

// One path has one instance, whichever type it is asked for as. The addresses are compared through
// get() where the pointer types differ. A type that does not fit throws even though the asset is
// already cached.
TEST_F(AssetsDataAssets, LoadsAreCachedAndTyped) {
    auto chase = Assets::Load<BehaviourState>("Data/States/Chase");
    EXPECT_EQ(chase, Assets::Load<BehaviourState>("Data/States/Chase"));
    EXPECT_EQ(chase.get(), Assets::Load<ChaseState>("Data/States/Chase").get());
    // The reference inside another asset shares the cached instance.
    EXPECT_EQ(Assets::Load<Sink>("Data/Sink")->state.get(), chase.get());
    EXPECT_THROW(Assets::Load<WaitState>("Data/States/Chase"), AssetError);
}

TEST_F(AssetsDataAssets, LoadAllGivesEveryAssetOfTheTypeUnderTheFolder) {
    auto states = Assets::LoadAll<BehaviourState>("Data/States");
    std::vector<std::string> paths;
    for (const auto& state : states) {
        paths.push_back(state->assetPath());
    }
    // Sorted by path, subfolders included, the palette skipped; no "$type" loads as the base.
    EXPECT_EQ(paths, (std::vector<std::string>{"Data/States/Chase", "Data/States/Extra/Idle",
                                               "Data/States/Wait"}));
    EXPECT_EQ(typeid(*states[1]), typeid(BehaviourState));
    // Asking for a derived type filters the list: of the three states only Chase remains.
    EXPECT_EQ(Assets::LoadAll<ChaseState>("Data/States").size(), 1u);
    // A missing folder is an error, not an empty list.
    EXPECT_THROW(Assets::LoadAll<BehaviourState>("Data/Nowhere"), AssetError);
}

TEST_F(AssetsDataAssets, CopyIsIndependentOfTheOriginal) {
    auto original = Assets::Load<Sink>("Data/Sink");
    std::unique_ptr<Sink> copy = Assets::Copy(*original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->assetPath(), "Data/Sink");
    EXPECT_EQ(copy->offset, original->offset);
    EXPECT_EQ(copy->spin, original->spin);
    EXPECT_EQ(copy->falloff, original->falloff);
    EXPECT_EQ(copy->fade, original->fade);
    EXPECT_EQ(copy->mask, original->mask);
    EXPECT_EQ(copy->state.get(), original->state.get()); // assets are shared, not copied

    // Changes a record in a list, the list itself and an owned effect. The original is the cached
    // instance, so a shallow copy would alter what every other holder of the asset sees.
    copy->route[0].point = glm::vec3(9);
    copy->ids.push_back(4);
    static_cast<BurnEffect&>(*copy->effect).damagePerSecond = 100;
    EXPECT_NE(copy->effect.get(), original->effect.get());
    EXPECT_EQ(original->route[0].point, glm::vec3(1, 0, 0));
    EXPECT_EQ(original->ids.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<BurnEffect&>(*original->effect).damagePerSecond, 4.0f);

    // A copy keeps the concrete type behind a base pointer; run-time fields start afresh.
    auto chase = Assets::Load<BehaviourState>("Data/States/Chase");
    // Written into the loaded asset itself, so that the 0 expected below shows the copy did not
    // take the counter along.
    chase->enterCount = 3;
    std::unique_ptr<BehaviourState> running = Assets::Copy(*chase);
    // Must hold before the static_cast below, which does not check the type.
    ASSERT_EQ(typeid(*running), typeid(ChaseState));
    EXPECT_FLOAT_EQ(static_cast<ChaseState&>(*running).speed, 6.0f);
    EXPECT_EQ(running->enterCount, 0);
}

// Default instances need no file, only a registered type. An unknown name gives null instead of an
// exception.
TEST_F(AssetsDataAssets, DefaultInstances) {
    auto sink = Assets::DefaultInstance<Sink>();
    EXPECT_EQ(sink->untouched, "default");
    EXPECT_TRUE(sink->route.empty());
    auto byName = Assets::DefaultInstance("WaitState");
    ASSERT_TRUE(byName);
    EXPECT_EQ(typeid(*byName), typeid(WaitState));
    EXPECT_EQ(Assets::DefaultInstance("NoSuchType"), nullptr);
}

TEST_F(AssetsDataAssets, FilesByPathAndListings) {
    EXPECT_EQ(Assets::ReadText("Data/Notes"), "first line\nsecond line\n");
    EXPECT_EQ(Assets::ReadBytes("Bundles/packed_bundle"),
              (std::vector<std::uint8_t>{0, 1, 2, 255}));
    EXPECT_TRUE(Assets::Exists("Data/Sink"));
    EXPECT_FALSE(Assets::Exists("Data/Nothing"));
    // Names come without folder or extension, and only from the folder itself: Extra/Idle, which
    // LoadAll finds, is absent.
    EXPECT_EQ(Assets::List("Data/States"), (std::vector<std::string>{"Chase", "Palette", "Wait"}));
    EXPECT_TRUE(Assets::List("Empty").empty());
    EXPECT_THROW(Assets::List("Nowhere"), AssetError);
    EXPECT_THROW(Assets::ReadText("Data/Nothing"), AssetError);
    // Paths never leave the asset folder.
    for (const char* outside :
         {"../CMakeLists.txt", "/etc/passwd", "Data/../../content/Data/Sink"}) {
        // The third path steps above the root and then down into a folder named content. It is
        // refused as well, even where that leads back to the same place.
        EXPECT_THROW(Assets::ReadText(outside), AssetError) << outside;
    }
}

// The writer runs the same Reflect that describes the fields to the loader, so one description
// serves both ways. Enums and layer masks come out as names, not numbers, and references as asset
// paths.
TEST_F(AssetsDataAssets, WrittenFieldsReadBack) {
    auto original = Assets::Load<Sink>("Data/Sink");
    nlohmann::json written =
        engine::JsonFieldWriter::WriteRecord([&](engine::Reflector& r) { original->Reflect(r); });
    EXPECT_EQ(written["mood"], "Angry");
    EXPECT_EQ(written["mask"], nlohmann::json::array({"Enemy", "Road"}));
    EXPECT_EQ(written["effect"]["$type"], "BurnEffect");
    EXPECT_EQ(written["spawn"], "Templates/Crate");
    // The empty entry is written as null rather than skipped, which keeps the indexes of the
    // others.
    EXPECT_TRUE(written["effects"][1].is_null());
}

} // namespace
