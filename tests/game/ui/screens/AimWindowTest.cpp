#include "tests/game/ui/screens/PlayWindowsWorld.h"

#include "engine/ui/Image.h"
#include "game/ui/screens/AimWindow.h"
#include "game/ui/screens/BulletsWindow.h"

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

class AimWindowTest : public PlayWindowsWorld {
protected:
    AimWindow* ShowAim() {
        AimWindow* aim = windows->GetOrCreateWindow<AimWindow>();
        windows->ShowWindow<AimWindow>();
        Steps(1);
        return aim;
    }
    int Marks(AimWindow& aim) {
        int marks = 0;
        for (std::size_t i = 0; i < aim.transform().childCount(); ++i) {
            const std::string& name = aim.transform().GetChild(i)->gameObject().name();
            marks += name.find("AimHitMark") != std::string::npos ? 1 : 0;
        }
        return marks;
    }
};

// The arrow swings from one end to the other in a second, easing out, and back: the value runs
// from +1 at one end through 0 straight up to -1 at the other, fast at first.
TEST_F(AimWindowTest, TheArrowSwingsBetweenTheEndsEasingOut) {
    AimWindow* aim = ShowAim(); // one frame of the swing has run
    ASSERT_NE(aim, nullptr);
    const float side = aim->Value() > 0.0f ? 1.0f : -1.0f;
    const auto expected = [side](int frames) {
        const float t = float(frames) / 60.0f;
        return side * (1.0f - 2.0f * (1.0f - std::pow(1.0f - t, 3.0f)));
    };
    EXPECT_NEAR(aim->Value(), expected(1), 0.02f);
    float nearest = 1.0f;
    for (int frame = 2; frame <= 31; ++frame) {
        Steps(1);
        nearest = std::min(nearest, std::abs(aim->Value()));
    }
    EXPECT_NEAR(aim->Value(), expected(31), 0.02f); // three quarters and more of the way
    EXPECT_LT(nearest, 0.1f);
    RunFor(0.5); // a frame into the swing back
    EXPECT_NEAR(aim->Value(), -expected(1), 0.02f);
    RunFor(1.0); // and a frame into the next
    EXPECT_NEAR(aim->Value(), expected(1), 0.02f);
}

// A touch anywhere raises the click once with the value of the moment, and the hold every frame
// until the finger lifts; hiding the window drops both kinds of listener.
TEST_F(AimWindowTest, ATouchClicksOnceAndHoldsUntilTheFingerLifts) {
    AimWindow* aim = ShowAim();
    std::vector<float> clicks;
    int holds = 0;
    aim->OnClick().Add(this, [&clicks](float v) { clicks.push_back(v); });
    aim->OnHold().Add(this, [&holds](float) { ++holds; });
    const glm::vec2 corner{40.0f, 900.0f}; // far from the gauge: the whole screen takes it
    PressAt(corner);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_GE(std::abs(clicks[0]), 0.0f);
    EXPECT_LE(std::abs(clicks[0]), 1.0f);
    Steps(10);
    const int held = holds;
    EXPECT_GE(held, 10);
    ReleaseAt(corner);
    Steps(5);
    EXPECT_LE(holds, held + 1);
    EXPECT_EQ(clicks.size(), 1u);

    aim->SpawnDecal();
    Steps(1);
    EXPECT_EQ(Marks(*aim), 1);
    RunFor(0.8); // the mark fades over 0.6 s, then goes
    EXPECT_EQ(Marks(*aim), 0);

    aim->Hide();
    Steps(1);
    EXPECT_EQ(aim->OnClick().Count(), 0u);
    EXPECT_EQ(aim->OnHold().Count(), 0u);
}

// The bullets window shows one icon per shot; spent ones grey out from the first on.
TEST_F(AimWindowTest, SpentBulletsGreyOutFromTheFirstIcon) {
    BulletsWindow* row = windows->GetOrCreateWindow<BulletsWindow>();
    windows->ShowWindow<BulletsWindow>();
    row->Load(5);
    row->UpdateState(3);
    RunFor(0.2);
    ASSERT_EQ(row->bullets().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const engine::Color want = i < 2 ? row->disabledColor() : row->activeColor();
        const engine::Color got = row->bullets()[i]->color();
        EXPECT_NEAR(got.a, want.a, 1e-3f) << i;
        EXPECT_NEAR(got.r, want.r, 1e-3f) << i;
    }
    row->Load(2); // a new finish's load replaces the old icons
    Steps(1);
    EXPECT_EQ(row->bullets().size(), 2u);
}

} // namespace
} // namespace game::testing
