// Tweens on a stepped world: values, eases, loops, delays, kills, time scale and shakes.
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace engine {
namespace {

// Checks single tweens by stepping a world with a fixed frame of 0.1 s, so a frame count reads
// directly as tween time: Frames(5) is 0.5 s. Tweens made through the factory functions advance
// with the world's steps, and the tests read the result back from the transform, material or
// component they drive. A linear ease is set where a halfway value is compared, so the expected
// number is plain interpolation. The time scale and the random seed are shared beyond one world,
// so tests that depend on them set them explicitly.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        world.SetFrameTime(0.1);
        object = world.CreateObject("Mover");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    Transform& t() { return object->transform(); }

    World world;
    GameObject* object = nullptr;
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndHasItsShape) {
    // Walks the enum's own name table, so a curve listed there has both ends checked without a
    // change here.
    for (const EnumEntry& entry : EnumNames(Ease{})) {
        const Ease ease = static_cast<Ease>(entry.value);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << entry.name;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << entry.name;
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out curves join two halves: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InOutCubic
    // at 0.75 is 1 - 0.5^3 / 2 = 0.9375. OutBounce first touches 1 at 1 / 2.75, well before its
    // end.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Mathf::PI / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);     // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);    // overshoots the end
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f); // springs past it
}

TEST_F(TweenTest, MoveReachesItsEndOnTimeAndIsKilled) {
    t().SetPosition({1, 0, 0});
    // From 1 to 3, so half the time gives 1 + 2 * 0.5 = 2. Reaching the end also takes the tween
    // out of the active count, with no call to Kill.
    auto tween = Tweens::Move(t(), {3, 0, 0}, 1.0f);
    tween->SetEase(Ease::Linear);
    int completed = 0;
    tween->OnComplete([&] { ++completed; });
    Frames(5);
    EXPECT_NEAR(t().position().x, 2.0f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(t().position().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, DesignerCurveShapesTheProgress) {
    // Up to the end value halfway, and back to the start by the end: a hop.
    auto hop = Tweens::LocalMove(t(), {0, 2, 0}, 1.0f);
    // The curve peaks at 1 for time 0.5, so y is 2 * 1 after five frames. Its last key is 0, so
    // the finished tween leaves the target at its start value, not at the end value it was given.
    hop->SetEase(AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 0, 0}, {1, 0, -2, -2}}));
    Frames(5);
    EXPECT_NEAR(t().localPosition().y, 2.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(t().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, DelayCapturesTheStartWhenTheTweenBegins) {
    auto tween = Tweens::LocalMove(t(), {0, 10, 0}, 1.0f);
    tween->SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(2);
    t().SetLocalPosition({0, 5, 0}); // moved by something else during the delay
    Frames(3);                       // 0.5 s of delay, then 0 s played
    EXPECT_FLOAT_EQ(tween->startValue().y, 5.0f);
    Frames(5);
    // Halfway from the captured 5 to 10. A start taken when the tween was made would have been 0
    // and given 5 here.
    EXPECT_NEAR(t().localPosition().y, 7.5f, 1e-4f);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        int frames;
        float expected;
        int completedLoops;
    };
    const Case cases[] = {
        {LoopType::Restart, 13, 3.0f, 1},  // second pass, 0.3 s in
        {LoopType::Yoyo, 13, 7.0f, 1},     // on the way back
        {LoopType::Yoyo, 20, 0.0f, 2},     // back at the start after two passes
        {LoopType::Restart, 30, 10.0f, 3}, // the last pass ends at the end
    };
    for (const Case& c : cases) {
        // Put back before each case, since the tween takes its start value from the transform.
        t().SetLocalPosition({0, 0, 0});
        auto tween = Tweens::LocalMove(t(), {10, 0, 0}, 1.0f);
        tween->SetEase(Ease::Linear).SetLoops(3, c.type);
        Frames(c.frames);
        EXPECT_NEAR(t().localPosition().x, c.expected, 1e-3f) << c.frames;
        EXPECT_EQ(tween->completedLoops(), c.completedLoops) << c.frames;
        // Three of the four cases stop with passes left; without the kill, the old tween would
        // keep writing the position that the next case measures.
        tween->Kill();
        Frames(1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    auto tween = Tweens::LocalRotate(t(), glm::vec3(0, 90, 0), 0.5f);
    tween->SetLoops(-1, LoopType::Yoyo);
    // 10.1 s of 0.5 s passes is 20 whole ones and a bit. The odd frame keeps the count away from
    // the exact boundary at 10 s.
    Frames(101);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_EQ(tween->completedLoops(), 20);
}

TEST_F(TweenTest, KillByTargetAndIdWithAndWithoutCompleting) {
    GameObject* other = world.CreateObject("Other");
    auto a = Tweens::LocalMove(t(), {1, 0, 0}, 1.0f);
    auto b = Tweens::Scale(t(), 2.0f, 1.0f);
    auto c = Tweens::LocalMove(other->transform(), {5, 0, 0}, 1.0f);
    c->SetId("slide");
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(t()));
    // Counts a and b, which share this transform. The tween c drives another object and has to
    // survive for the kill by id below.
    EXPECT_EQ(Tweens::Kill(t()), 2u);
    EXPECT_FALSE(Tweens::IsTweening(t()));
    EXPECT_LT(t().localPosition().x, 1.0f); // left where it was
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(b->isActive());

    int completed = 0;
    c->OnComplete([&] { ++completed; });
    // Completing jumps to the end value after only 0.2 s of 1 s and runs the callback, even though
    // that was attached while the tween was already playing. The id then finds nothing more.
    EXPECT_EQ(Tweens::KillById("slide", true), 1u);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::KillById("slide"), 0u);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutTouchingThem) {
    GameObject* doomed = world.CreateObject("Doomed");
    auto tween = Tweens::LocalMove(doomed->transform(), {1, 0, 0}, 1.0f);
    int completed = 0;
    tween->OnComplete([&] { ++completed; });
    Frames(1);
    world.Destroy(doomed);
    // Longer than the 1 s tween, so one that had outlived its target would have completed and
    // raised the count by now.
    Frames(20);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensPlayWhileTimeIsStopped) {
    // The scale is static and would carry over into later tests, so the last line restores it.
    // EXPECT failures do not leave the function, so that line is still reached after one.
    Time::SetTimeScale(0.0f);
    auto scaled = Tweens::LocalMove(t(), {10, 0, 0}, 1.0f);
    scaled->SetEase(Ease::Linear);
    GameObject* other = world.CreateObject("Other");
    auto unscaled = Tweens::LocalMove(other->transform(), {10, 0, 0}, 1.0f);
    unscaled->SetEase(Ease::Linear).SetUnscaledTime();
    Frames(6);
    EXPECT_FLOAT_EQ(t().localPosition().x, 0.0f);
    EXPECT_NEAR(other->transform().localPosition().x, 6.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, MaterialColourAlphaAndPropertyTweens) {
    auto material = std::make_shared<Material>();
    material->SetColor(Color(1, 0, 0, 1));
    Tweens::MaterialColor(material, Color(0, 0, 1, 1), 1.0f)->SetEase(Ease::Linear);
    // The property was never set, and 2 at half time on the way to 4 shows that it started from 0.
    Tweens::MaterialFloat(material, "_Glow", 4.0f, 1.0f)->SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(material->color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(material->GetFloat("_Glow"), 2.0f, 1e-4f);
    Frames(5);
    // Runs after the colour tween has ended, so the fade changes alpha alone and keeps the blue it
    // finds.
    Tweens::MaterialFade(material, 0.0f, 0.2f);
    Frames(2);
    EXPECT_EQ(material->color(), Color(0, 0, 1, 0));

    // A tween outlives no material.
    auto gone = std::make_shared<Material>();
    auto orphan = Tweens::MaterialFade(gone, 0.0f, 1.0f);
    // Drops the test's reference while the tween is still held. If the tween shared ownership, the
    // material would live on and the tween would stay active.
    gone.reset();
    Frames(1);
    EXPECT_FALSE(orphan->isActive());
}

// Stands in for a user-interface image: anything with color() and SetColor().
class Swatch : public Component {
public:
    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

private:
    Color _color = Color::White();
};

TEST_F(TweenTest, GraphicColourAndFadeFollowTheGraphicAndDieWithIt) {
    auto* swatch = object->AddComponent<Swatch>();
    // The swatch starts white, so red passes 0.5 halfway to black.
    Tweens::GraphicColor(*swatch, Color(0, 0, 0, 1), 1.0f)->SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(swatch->color().r, 0.5f, 1e-4f);
    Frames(5);
    auto fade = Tweens::GraphicFade(*swatch, 0.0f, 0.4f);
    Frames(4);
    EXPECT_EQ(swatch->color(), Color(0, 0, 0, 0));
    // Lasts 1 s, far beyond the two frames below, so it can only be inactive because the swatch is
    // gone.
    auto again = Tweens::GraphicFade(*swatch, 1.0f, 1.0f);
    world.Destroy(swatch); // gone at the end of the next frame, then the tween goes
    Frames(2);
    EXPECT_FALSE(again->isActive());
}

TEST_F(TweenTest, LookAtTurnsToFaceThePoint) {
    t().SetPosition({0, 0, 0});
    // No ease is needed here: only the finished turn is read, and the curves all end at 1.
    Tweens::LookAt(t(), {10, 0, 0}, 0.5f);
    Frames(5);
    EXPECT_NEAR(t().forward().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, ShakesMoveAndEndExactlyWhereTheyBegan) {
    // A fixed seed makes the shake repeatable, so the minimum distance checked below does not
    // depend on luck.
    Random::InitState(7);
    t().SetLocalPosition({1, 2, 3});
    t().SetLocalRotation(Mathf::Euler(0, 30, 0));
    auto position = Tweens::ShakePosition(t(), 1.0f, 0.5f, 10, 90.0f, false, true);
    auto rotation = Tweens::ShakeRotation(t(), 1.0f, 20.0f);
    float farthest = 0.0f;
    // Nine frames stay inside the 1 s shake, so each reading is taken while it is still running.
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        farthest = std::max(farthest, glm::length(t().localPosition() - glm::vec3(1, 2, 3)));
        // The strength limits each axis separately, so the farthest corner is 0.5 * sqrt(3), about
        // 0.87, from the start.
        EXPECT_LE(glm::length(t().localPosition() - glm::vec3(1, 2, 3)),
                  0.5f * std::sqrt(3.0f) + 1e-4f);
    }
    EXPECT_GT(farthest, 0.05f);
    Frames(2);
    // Compared exactly, not within a tolerance: no rounding from the added offsets may remain in
    // the position.
    EXPECT_EQ(t().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_LT(Mathf::Angle(t().localRotation(), Mathf::Euler(0, 30, 0)), 1e-3f);
    EXPECT_FALSE(position->isActive());
    EXPECT_FALSE(rotation->isActive());
}

TEST_F(TweenTest, FadingShakeShrinksAndTheSameSeedReplaysIt) {
    const auto run = [&](std::uint32_t seed) {
        // Seeding again restarts the random sequence. Without it the second run would draw the
        // numbers that follow the first run's, and the offsets would differ.
        Random::InitState(seed);
        auto shake = std::make_shared<Shake>(t(), ShakeKind::Position, 2.0f, ShakeSettings{});
        shake->Goto(0.0);
        return std::make_pair(shake->OffsetAt(0.05f), shake->OffsetAt(0.9f));
    };
    const auto first = run(3);
    const auto again = run(3);
    EXPECT_EQ(first.first, again.first);
    EXPECT_GT(glm::length(first.first), glm::length(first.second)); // weaker near the end
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringThePass) {
    auto first = Tweens::LocalMove(t(), {1, 0, 0}, 0.2f);
    std::shared_ptr<Tween> second;
    // Runs while the tweens are being advanced, so it removes and adds tweens in the middle of
    // that pass. The new tween must survive the KillAll made just before it.
    first->OnComplete([&] {
        Tweens::KillAll();
        second = Tweens::Scale(t(), 3.0f, 0.2f);
    });
    Frames(2);
    // Null if the callback never ran, so the test must stop here before the pointer is used.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isActive());
    // The new tween needs two frames; the third is to spare, so the check does not depend on
    // whether it advances in the frame that made it.
    Frames(3);
    EXPECT_FLOAT_EQ(t().localScale().x, 3.0f);
}

} // namespace
} // namespace engine
