/*
 * Checks how a buff upgrade is shown, paid for, raised and named. The view and payment choices are
 * tested as functions of plain values, while the other tests go through Settings::Buffs, two of
 * them with the level kept in PlayerPrefs under "JumpBuff". The settings hold a jump buff and
 * nothing else, so EarningBuff stands for a kind that is not configured.
 */
#include "game/economy/BuffOffer.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::PlayerPrefs;

// A jump upgrade of three levels priced 200, 400 and 700.
std::shared_ptr<BuffSettings> JumpBuffs() {
    std::vector<BuffConfig> kinds(1);
    kinds[0].Title = "BuffJumpTitle";
    for (int price : {200, 400, 700}) {
        auto level = std::make_shared<JumpBuff>();
        level->Price = price;
        kinds[0].Levels.push_back(level);
    }
    return std::make_shared<BuffSettings>(std::move(kinds));
}

class BuffOfferTest : public ::testing::Test {
protected:
    // Each test gets a new in-memory store, so a level saved by one cannot reach the next. The
    // buffs are assigned after the reset so that it cannot undo them.
    void SetUp() override {
        PlayerPrefs::Use(engine::PrefsStore::InMemory());
        Settings::Reset();
        Settings::Buffs = JumpBuffs();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Settings::Reset();
    }
};

TEST_F(BuffOfferTest, ViewFollowsLevelCoinsModeAndVideo) {
    using M = EnumBuffBuying;
    using V = BuffView;
    // One call of ChooseView; the level count of 3 and the price of 200 are the same for every
    // case.
    struct Case {
        int stored;
        M mode;
        std::uint32_t coins;
        bool video;
        V view;
    };
    // Having exactly the price is enough, and coins win over a video in ALL mode only when they
    // suffice. A stored level of 3 or more gives Max whatever the coins. COINS ignores an
    // available video, and ADS ignores the balance, so 5000 coins without a video is still
    // NotEnough.
    const std::vector<Case> cases = {
        {0, M::ALL, 200, false, V::Default},   {0, M::ALL, 150, true, V::Video},
        {0, M::ALL, 150, false, V::NotEnough}, {3, M::ALL, 5000, true, V::Max},
        {5, M::ALL, 0, false, V::Max},         {0, M::COINS, 150, true, V::NotEnough},
        {0, M::ADS, 5000, true, V::Video},     {0, M::ADS, 5000, false, V::NotEnough},
        {1, M::ALL, 199, true, V::Video},      {2, M::COINS, 0, false, V::NotEnough},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuffOffer::ChooseView(c.stored, 3, c.mode, c.coins, 200, c.video), c.view)
            << "level " << c.stored << ", " << c.coins << " coins, video " << c.video;
    }
}

// The arguments are mode, coins, price and video. In ALL mode 200 coins against 200 pay with coins
// even though a video is ready; one coin less falls back to the video, or to None without one.
TEST_F(BuffOfferTest, PaymentNeverTakesCoinsFromAVideoOnlyKind) {
    using P = BuffOffer::Payment;
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::ALL, 200, 200, true), P::Coins);
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::ALL, 199, 200, true), P::Video);
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::ALL, 199, 200, false), P::None);
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::ADS, 9999, 200, true), P::Video);
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::ADS, 9999, 200, false), P::None);
    EXPECT_EQ(BuffOffer::ChoosePayment(EnumBuffBuying::COINS, 10, 200, true), P::None);
}

TEST_F(BuffOfferTest, OfferedLevelIsTheNextOneAndStaysOnTheLastAtTheMaximum) {
    const BuffSettings& buffs = *Settings::Buffs;
    // The offer is the stored level plus one, capped at 3, so 2 gives 3 and an out-of-range 9 also
    // gives 3. The pair with -1 must stay first, because it stands for a key not yet written and
    // the later pairs write it.
    for (const auto& [stored, offered] :
         std::vector<std::pair<int, int>>{{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {9, 3}}) {
        if (stored >= 0) {
            PlayerPrefs::SetInt("JumpBuff", stored);
        }
        const JumpBuff* target = BuffOffer::GetTarget<JumpBuff>(buffs);
        ASSERT_NE(target, nullptr);
        // Turns the target back into its level number, counted from 1.
        EXPECT_EQ(buffs.GetBuffLevelData(*target), offered) << "stored " << stored;
    }
    EXPECT_EQ(BuffOffer::GetTarget<EarningBuff>(buffs), nullptr) << "a kind without an asset";
}

TEST_F(BuffOfferTest, UpgradingStopsAtTheLastLevel) {
    const JumpBuff* last = nullptr;
    // The pointer's type selects the kind of buff, and level 3 is the last of the three.
    ASSERT_TRUE(Settings::Buffs->TryGetBuffByLevel(3, last));
    // Six calls are more than the three levels, so a missing cap would show as a stored value
    // above 3.
    for (int i = 0; i < 6; ++i) {
        Save::UpgradeBuff(*last);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("JumpBuff"), 3);
}

// The translated wording is left open and only has to be non-empty. The same string is reused for
// the second lookup, which shows that a failed lookup overwrites it with "Error" as well as
// returning false.
TEST_F(BuffOfferTest, TitleIsTranslatedAndMissingKindSaysError) {
    std::string title;
    EXPECT_TRUE(Settings::Buffs->TryGetBuffTitle<JumpBuff>(title));
    EXPECT_FALSE(title.empty());
    EXPECT_FALSE(Settings::Buffs->TryGetBuffTitle<EarningBuff>(title));
    EXPECT_EQ(title, "Error");
}

} // namespace
} // namespace game
