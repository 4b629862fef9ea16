#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/Level.h"
#include "game/flow/Session.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/CoinCamera.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/ConfirmationWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/RepeatButtonWindow.h"
#include "game/ui/screens/ScreenCoins.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/units/Health.h"
#include "game/units/Unit.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::PlayerPrefs;

// The win and lose windows and the coin counter on the game's own scene: the first level, won
// by putting the agent at its finish or lost by its death.
class EndWindowsTest : public testing::FlowWorld {
protected:
    void Play() {
        cycle()->LaunchLevel();
        Steps(2);
        if (auto* controls = windows()->GetWindow<StateChangeWindow>()) {
            controls->Press(0);
        }
        Steps(2);
    }
    WinWindow* Win(int earned) {
        Play();
        session()->AddEarnedCoins(earned);
        agent()->transform().SetPosition(level()->finish()->transform().position() -
                                         glm::vec3(0.0f, 0.0f, 0.5f));
        EXPECT_TRUE(RunUntil([this] { return windows()->IsWindowVisible<WinWindow>(); }, 10.0));
        return windows()->GetWindow<WinWindow>();
    }
    LoseWindow* Lose(int earned) {
        Play();
        session()->AddEarnedCoins(earned);
        agent()->health()->Kill();
        EXPECT_TRUE(RunUntil([this] { return windows()->IsWindowVisible<LoseWindow>(); }, 3.0));
        return windows()->GetWindow<LoseWindow>();
    }
    static std::string CoinsText(const WinWindow& win) {
        const engine::Transform* count = win.transform().Find("Panel/Coins/Count");
        const auto* text = count ? count->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
};

// The window says what the level earned; collect flies fifteen coins into the counter, books
// them once with the placement and action given, counts the counter up to the save and hides
// the window, which builds the next level. A video's multiplier pays that many times the coins.
TEST_F(EndWindowsTest, TheWinWindowPaysTheLevelsCoinsIntoTheSave) {
    struct Case {
        const char* name;
        bool video;
        int shown; // "+N" once the payout is chosen
        int paid;  // into the save
        const char* action;
    };
    const std::vector<Case> cases = {
        {"collect", false, 37, 37, WinWindow::ACTION_CLAIM},
        {"video at x5", true, 148, 185, WinWindow::ACTION_VIDEO_AD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StartToMenu();
        WinWindow* win = Win(37);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(CoinsText(*win), "+37");
        std::vector<std::pair<std::string, std::string>> reported;
        win->OnCoinsCollect.Add(this, [&](std::string placement, std::string action) {
            reported.emplace_back(placement, action);
        });
        if (c.video) {
            win->OnRewardVideoWatched();
        } else {
            win->Collect();
            win->Collect(); // a second tap does nothing
        }
        EXPECT_EQ(CoinsText(*win), "+" + std::to_string(c.shown));
        Steps(2);
        const ScreenCoins* coins = win->GetComponent<ScreenCoins>();
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->coinCount(), ScreenCoins::REWARD_COINS);
        ASSERT_TRUE(RunUntil([&] { return !reported.empty(); }, 5.0));
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].first, WinWindow::PLACEMENT_REWARD);
        EXPECT_EQ(reported[0].second, c.action);
        EXPECT_EQ(root()->save()->Coins(), std::uint32_t(c.paid));
        auto* counter = windows()->GetWindow<CoinsCounterWindow>();
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !counter->isCounting(); }, 2.0));
        EXPECT_EQ(counter->shownCoins(), c.paid);
        ASSERT_TRUE(RunUntil([&] { return session()->isLoading(); }, 3.0));
        EXPECT_FALSE(win->IsVisible());
        win->OnCoinsCollect.Remove(this);
        Stop();
    }
}

// A later win flies its coins from the same effect: one flying-coins component a window.
TEST_F(EndWindowsTest, EveryPayoutOfAWindowUsesItsOneFlyingCoinsEffect) {
    StartToMenu();
    WinWindow* win = Win(3);
    ASSERT_NE(win, nullptr);
    win->Collect();
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 5.0));
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 8.0));
    ASSERT_EQ(Win(4), win) << "the window is kept for the run";
    win->Collect();
    Steps(2);
    EXPECT_EQ(win->gameObject().GetComponents<ScreenCoins>().size(), 1u);
    EXPECT_EQ(win->GetComponent<ScreenCoins>()->coinCount(), ScreenCoins::REWARD_COINS);
}

// After a skip the lose window is hidden, not closed: the session's handlers stay on it, so a
// try again on a later defeat still drops that attempt's coins.
TEST_F(EndWindowsTest, TheLoseWindowOutlivesASkipAndTryAgainStillDropsTheAttempt) {
    StartToMenu();
    LoseWindow* lose = Lose(7);
    ASSERT_NE(lose, nullptr);
    lose->SkipLevel();
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 5.0));
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 8.0));
    EXPECT_EQ(root()->save()->Coins(), 7u);
    EXPECT_FALSE(lose->isClosed());

    ASSERT_EQ(Lose(5), lose);
    lose->TryAgain();
    EXPECT_EQ(session()->EarnedCoins(), 0);
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 5.0));
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 8.0));
    EXPECT_EQ(root()->save()->Coins(), 7u) << "the failed attempt paid nothing";
}

// The repeat button is up while the level is ridden. A tap stops the time behind the question;
// the time runs again however the question goes; riding again drops the attempt's coins and
// builds the level again; the finish takes the button away.
TEST_F(EndWindowsTest, TheRepeatButtonStopsTheGameAndRidesTheLevelAgain) {
    StartToMenu();
    EXPECT_FALSE(windows()->IsWindowVisible<RepeatButtonWindow>()) << "not in the menu";
    Play();
    ASSERT_TRUE(windows()->IsWindowVisible<RepeatButtonWindow>());
    RepeatButtonWindow* repeat = windows()->GetWindow<RepeatButtonWindow>();
    session()->AddEarnedCoins(9);

    repeat->OnClick();
    Steps(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ConfirmationWindow* question = windows()->GetWindow<ConfirmationWindow>();
    ASSERT_TRUE(question && windows()->IsWindowVisible<ConfirmationWindow>());
    Steps(40);
    const auto* group = question->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the question fades in while the game stands still";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    question->Hide(); // cancelled
    Steps(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(session()->gameIsOn());
    EXPECT_EQ(session()->EarnedCoins(), 9);

    repeat->OnClick();
    Steps(2);
    const engine::Transform* confirm = question->transform().Find("Panel/Buttons/Confirm");
    ASSERT_NE(confirm, nullptr);
    confirm->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(session()->EarnedCoins(), 0) << "the attempt's coins are dropped";
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 5.0));
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 8.0));
    EXPECT_FALSE(windows()->IsWindowVisible<RepeatButtonWindow>());

    Win(0);
    EXPECT_FALSE(windows()->IsWindowVisible<RepeatButtonWindow>()) << "the finish took it away";
}

// The counter counts only while it is shown, and one turn of its coin runs at a time.
TEST_F(EndWindowsTest, TheCounterCountsUpOnlyWhileShownAndTurnsItsCoinOnce) {
    StartToMenu();
    auto* counter = windows()->GetOrCreateWindow<CoinsCounterWindow>();
    ASSERT_NE(counter, nullptr);
    counter->Hide();
    root()->save()->ChangeCoinsAmount(20);
    const std::string before = counter->coinsText()->text();
    const int size = counter->coinsText()->fontSize();
    counter->UpdateCoinCounter();
    RunFor(0.3);
    EXPECT_EQ(counter->coinsText()->text(), before);
    EXPECT_EQ(counter->coinsText()->fontSize(), size);

    windows()->ShowWindow<CoinsCounterWindow>();
    CoinCamera* coin = counter->coinCamera();
    ASSERT_NE(coin, nullptr);
    coin->RotateCoin();
    ASSERT_TRUE(coin->isRotating());
    coin->RotateCoin(); // dropped while the first turn runs
    counter->UpdateCoinCounter();
    Steps(1);
    EXPECT_TRUE(coin->isRotating());
    ASSERT_TRUE(RunUntil([&] { return !counter->isCounting(); }, 2.0));
    EXPECT_EQ(counter->shownCoins(), 20);
    EXPECT_EQ(counter->coinsText()->text(), "20");
    ASSERT_TRUE(RunUntil([&] { return !coin->isRotating(); }, 2.0));
}

} // namespace
} // namespace game
