#include "PlayWindowsWorld.h"

#include "engine/core/Layers.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderPlatform.h"
#include "game/catalogue/BuffCatalogue.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/ShopConfig.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/ui/screens/BuffPresenter.h"
#include "game/ui/screens/ChestView.h"
#include "game/ui/screens/ChestsWindow.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/KeyCounterWindow.h"
#include "game/ui/screens/Shop.h"
#include "game/ui/screens/ShopConfirmationWindow.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The game's windows and catalogues from the build's assets, on a fresh in-memory store, with
// the save the game would make.
class EconomyWindowsTest : public testing::PlayWindowsWorld {
protected:
    EconomyWindowsTest() {
        // The key's and the vehicles' stages have cameras and lights.
        static const bool registered = [] {
            // Runs inside the initialiser of a function-local static, so the types are registered
            // once per process although a fixture is built for every test.
            engine::RegisterRenderPlatformComponents();
            return true;
        }();
        (void)registered;
        // Goes before the save is built, because the save's coins and items are kept in this
        // store.
        PlayerPrefs::Use(engine::PrefsStore::InMemory());
        Settings::Buffs = std::make_shared<BuffSettings>(BuffCatalogue::Load());
        Settings::Levels = std::make_shared<LevelSettings>();
        save = std::make_unique<Save>(levels);
        ItemCatalogue::Reset();
    }
    ~EconomyWindowsTest() override {
        RewardedVideo::SetStandIn({});
        Shop::ConfigOverride() = nullptr;
        ItemCatalogue::Reset();
        // Released by hand because members are destroyed only after this body has run, when the
        // settings would be reset and the store closed.
        save.reset();
        Settings::Reset();
        PlayerPrefs::Close();
    }
    void SetCoins(int coins) {
        // The save takes a change, not a total: going from 500 to 250 coins passes -250. The cast
        // keeps the subtraction signed, as the save's count is unsigned.
        save->ChangeCoinsAmount(coins - int(save->Coins()));
        save->Update();
    }
    // The upgrade row on the window manager's canvas.
    engine::GameObject* Row() {
        return engine::Assets::Instantiate("Windows/Economy/BuffButtons",
                                           &windows->Canvas()->gameObject());
    }
    // A kind that was never bought has no key and reads as level 0.
    int Stored(std::string_view kind) { return PlayerPrefs::GetInt(kind, 0); }

    // Declared ahead of the save that is built on it, so it is constructed earlier and destroyed
    // later.
    LevelSettings levels;
    std::unique_ptr<Save> save;
};

TEST_F(EconomyWindowsTest, UpgradeButtonsShowTheirViewsAtSeveralCoinAmounts) {
    struct Case {
        int coins;
        bool video;
        BuffView jump;    // first level 200
        BuffView offline; // first level 300
        bool earningShown;
    };
    // 250 coins split the two prices: enough for the jump at 200, too few for the offline upgrade
    // at 300. At 150 neither can be paid, and whether a video is ready decides between Video and
    // NotEnough. The earning button follows the video alone and stays hidden even at 500 coins.
    const std::vector<Case> cases = {
        {500, false, BuffView::Default, BuffView::Default, false},
        {250, false, BuffView::Default, BuffView::NotEnough, false},
        {150, true, BuffView::Video, BuffView::Video, true},
        {150, false, BuffView::NotEnough, BuffView::NotEnough, false},
    };
    engine::GameObject* row = Row();
    auto* jump = row->GetComponentInChildren<JumpBuffPresenter>();
    auto* offline = row->GetComponentInChildren<OfflineBuffPresenter>();
    auto* earning = row->GetComponentInChildren<EarningBuffPresenter>();
    ASSERT_TRUE(jump && offline && earning);
    for (const Case& c : cases) {
        SetCoins(c.coins);
        // The flag is copied into the callable, which stays installed after this pass of the loop.
        RewardedVideo::SetStandIn([v = c.video] { return v; });
        // One row serves all the cases, so these frames let buttons already on screen take up the
        // new coins and video state.
        Steps(2);
        EXPECT_EQ(jump->view(), c.jump) << c.coins << " coins, video " << c.video;
        EXPECT_EQ(offline->view(), c.offline) << c.coins << " coins, video " << c.video;
        EXPECT_EQ(earning->button()->gameObject().activeSelf(), c.earningShown);
        if (c.earningShown) {
            EXPECT_EQ(earning->view(), BuffView::Video) << "the coins upgrade never takes coins";
        }
    }
}

TEST_F(EconomyWindowsTest, TwoQuickTapsBuyOneLevelAndTheLastLevelTurnsTheButtonOff) {
    SetCoins(5000);
    engine::GameObject* row = Row();
    auto* jump = row->GetComponentInChildren<JumpBuffPresenter>();
    Steps(2);
    const glm::vec2 at = Centre(jump->button()->gameObject());
    Tap(at);
    Tap(at); // within 0.1 s of the first
    EXPECT_EQ(Stored("JumpBuff"), 1);
    // One level at 200 was paid from 5000; a second purchase would have left less.
    EXPECT_EQ(save->Coins(), 4800u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4800) << "the purchase is stored";
    const int levels = Settings::Buffs->GetMaxLevelBuff<JumpBuff>();
    // One level is already bought and the loop taps levels + 1 times, two more than are needed, so
    // the stored level must stop at the maximum.
    for (int i = 1; i < levels + 2; ++i) {
        // Longer than the 0.1 s in which a repeated tap is dropped, so each of these taps counts.
        RunFor(0.15);
        Tap(at);
    }
    EXPECT_EQ(Stored("JumpBuff"), levels);
    Steps(1);
    EXPECT_EQ(jump->view(), BuffView::Max);
    EXPECT_FALSE(jump->button()->interactable());
}

TEST_F(EconomyWindowsTest, TheCoinsUpgradeBoughtWithAVideoPaysItsCoins) {
    // With no coins the video is the only way to pay, and the balance afterwards is exactly the
    // bonus.
    SetCoins(0);
    RewardedVideo::SetStandIn([] { return true; });
    engine::GameObject* row = Row();
    auto* earning = row->GetComponentInChildren<EarningBuffPresenter>();
    Steps(2);
    const EarningBuff* first = nullptr;
    ASSERT_TRUE(Settings::Buffs->TryGetBuffByLevel(1, first));
    Tap(Centre(earning->button()->gameObject()));
    EXPECT_EQ(Stored("EarningBuff"), 1);
    EXPECT_EQ(save->Coins(), std::uint32_t(first->BonusValue));
}

TEST_F(EconomyWindowsTest, ThreeKeysOpenThreeChestsAndClaimBooksTheirPrizesOnce) {
    save->ChangeKeysAmount(3);
    SetCoins(100);
    windows->ShowWindow<CoinsCounterWindow>();
    auto* chests = windows->ShowWindow<ChestsWindow>(std::make_shared<ChestsGenerator>());
    ASSERT_NE(chests, nullptr);
    Steps(2);
    ASSERT_EQ(chests->chests().size(), 9u);
    int won = 0;
    for (int i = 0; i < 4; ++i) { // the fourth tap finds no key
        ChestView* chest = chests->chests()[std::size_t(i)].get();
        Tap(Centre(chest->gameObject()));
        // Read straight after the tap, so a chest counts only if its own tap opened it.
        won += chest->IsOpen() ? 1 : 0;
    }
    EXPECT_EQ(won, 3);
    EXPECT_EQ(save->Keys(), 0u);
    const int prize = chests->rewardCount();
    // The bounds are for three prizes together, an average of 50 to 300 a chest.
    EXPECT_GE(prize, 150);
    EXPECT_LE(prize, 900);
    Steps(1);
    EXPECT_FALSE(chests->claimButton()->gameObject().activeSelf()) << "claim waits 3 s";
    RunFor(3.1);
    ASSERT_TRUE(chests->claimButton()->gameObject().activeInHierarchy());
    chests->Claim();
    // A second claim in the same frame must add nothing: the total is 100 + prize, not 100 + 2 *
    // prize.
    chests->Claim();
    EXPECT_EQ(save->Coins(), std::uint32_t(100 + prize));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100 + prize);
    RunFor(3.0); // the coins fly, the window closes, hiding books nothing more
    EXPECT_EQ(save->Coins(), std::uint32_t(100 + prize));
    EXPECT_EQ(windows->GetWindow<ChestsWindow>(), nullptr);
}

TEST_F(EconomyWindowsTest, HidingTheChestsBooksWhatWasWon) {
    save->ChangeKeysAmount(3);
    auto* chests = windows->ShowWindow<ChestsWindow>(std::make_shared<ChestsGenerator>());
    Steps(2);
    // Opens the chest directly with a fixed prize of 300, so the sum is known. Claim is never
    // called, which leaves Hide as the step that books it.
    chests->TryOpenChest(*chests->chests()[0], 300);
    chests->Hide();
    EXPECT_EQ(save->Coins(), 300u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
}

TEST_F(EconomyWindowsTest, KeyCounterNeverReadsMoreThanThree) {
    auto* counter = windows->ShowWindow<KeyCounterWindow>();
    ASSERT_NE(counter, nullptr) << ::testing::PrintToString(errors);
    // Saved and session keys are added and then capped: 3 + 1 and 2 + 5 both show 3, while 1 + 1
    // shows 2.
    for (const auto& [saved, earned, shown] :
         std::vector<std::tuple<int, int, int>>{{1, 1, 2}, {3, 1, 3}, {2, 5, 3}, {0, 0, 0}}) {
        save->ChangeKeysAmount(saved - int(save->Keys()));
        KeyCounterWindow::SessionKeys() = [e = earned] { return e; };
        EXPECT_EQ(counter->HeldKeys(), shown) << saved << " + " << earned;
    }
    // This source is static and the fixture's destructor does not reset it, so the test clears it
    // here.
    KeyCounterWindow::SessionKeys() = {};
    EXPECT_NE(counter->keyCamera(), nullptr) << "the spinning key's stage";
}

TEST_F(EconomyWindowsTest, ShopSellsAndSwitchesVehiclesAndTheyStayAfterARestart) {
    const auto all = ItemCatalogue::AllItems();
    const auto defaults = ItemCatalogue::DefaultItems();
    ASSERT_TRUE(all && defaults && ItemCatalogue::Shop());
    // Handed to RestoreItems after the restart to turn a stored id back into its catalogue item.
    const auto lookup = [all](int id) -> Save::Item { return all->GetConfigFromID(id); };
    const auto items = defaults->GetAllConfigs();
    // Granted before the shop opens, so that the first icon already stands for an owned, active
    // car.
    save->GrantDefaultItems({items.begin(), items.end()});
    SetCoins(700);
    Shop* shop = windows->ShowWindow<Shop>();
    ASSERT_NE(shop, nullptr);
    Steps(3);
    ASSERT_EQ(shop->currentOpenedWindow(), 0);
    ShopSubWindow* cars = shop->subWindows()[0]._subWindow.get();
    // Each entry pairs the offer, which has the price and the item, with the icon that shows it.
    const auto& row = cars->itemsLists().at(0)->container();
    ASSERT_EQ(row.size(), 2u);
    ItemIcon* first = row[0].second.get();
    ItemIcon* second = row[1].second.get();
    EXPECT_EQ(first->state(), IconShopState::Active) << "the default car";
    EXPECT_EQ(second->state(), IconShopState::Unbought);
    ASSERT_NE(shop->preview()->model(), nullptr);
    EXPECT_EQ(shop->preview()->model()->layer(), engine::Layers::NameToLayer("VehiclePreview"));

    // This purchase goes through on the tap itself, without the confirmation a dear vehicle asks
    // for.
    Tap(Centre(second->gameObject()));
    EXPECT_EQ(save->Coins(), 700u - std::uint32_t(row[1].first->price));
    EXPECT_EQ(second->state(), IconShopState::Active);
    EXPECT_EQ(first->state(), IconShopState::Bougth);
    const int bought = row[1].first->item()->instanceId;

    const std::uint32_t coins = save->Coins();
    Tap(Centre(first->gameObject()));
    EXPECT_EQ(save->Coins(), coins) << "activating an owned car is free";
    EXPECT_EQ(first->state(), IconShopState::Active);
    ASSERT_NE(shop->preview()->model(), nullptr);
    EXPECT_EQ(shop->preview()->model()->name(), "Racer") << "the preview follows the choice";
    // Leaves the bought car active, not the default one; otherwise a restart that merely fell back
    // to the default would pass the checks below.
    Tap(Centre(second->gameObject()));
    EXPECT_EQ(second->state(), IconShopState::Active);

    // A new run reads them back from the store.
    save.reset();
    // The old save is gone by now; assignment alone would have built the new one while the old was
    // still alive.
    save = std::make_unique<Save>(levels);
    save->RestoreItems(lookup);
    EXPECT_TRUE(save->HaveItem(bought));
    EXPECT_TRUE(save->IsUsedItem(bought));
    EXPECT_TRUE(save->HaveItem(items[0]->instanceId));
    EXPECT_FALSE(save->IsUsedItem(items[0]->instanceId)) << "one active car";
}

TEST_F(EconomyWindowsTest, ShopButtonPulsesOnlyForAnAffordableNewVehicle) {
    const auto shop = ItemCatalogue::Shop();
    const auto defaults = ItemCatalogue::DefaultItems();
    ASSERT_TRUE(shop && defaults);
    const auto items = defaults->GetAllConfigs();
    const std::vector<Save::Item> free(items.begin(), items.end());
    save->GrantDefaultItems(free);
    // Starts above the prices it is compared with, so the first offer not yet owned replaces it.
    // Owned items are skipped because they must not cause a pulse.
    int cheapest = 1 << 30;
    for (const ShopItem* offer : shop->GetAllShopItems()) {
        if (!save->HaveItem(offer->item()->instanceId)) {
            cheapest = std::min(cheapest, offer->price);
        }
    }
    // The pair around the cheapest price fixes the boundary: one coin short does not pulse, the
    // exact price does.
    for (const auto& [coins, pulses] : std::vector<std::pair<int, bool>>{
             {0, false}, {cheapest - 1, false}, {cheapest, true}, {100000, true}}) {
        SetCoins(coins);
        EXPECT_EQ(ShopRules::ShouldPulse(*shop, free, *save), pulses) << coins << " coins";
    }
    // Everything owned: nothing new to buy.
    for (const ShopItem* offer : shop->GetAllShopItems()) {
        save->AddItem(offer->itemConfig.shared());
    }
    // The coins are still at 100000 from the last case, so only ownership can stop the pulse.
    EXPECT_FALSE(ShopRules::ShouldPulse(*shop, free, *save));
}

TEST_F(EconomyWindowsTest, ADearVehicleIsBoughtOnlyAfterTheConfirmation) {
    SetCoins(5000);
    Shop* shop = windows->ShowWindow<Shop>();
    Steps(3);
    ASSERT_EQ(shop->subWindows().size(), 3u);
    Tap(Centre(shop->subWindows()[2]._tab->gameObject()));
    ShopSubWindow* hovers = shop->subWindows()[2]._subWindow.get();
    const auto& row = hovers->itemsLists().at(0)->container();
    ItemIcon* icon = row[0].second.get();
    Tap(Centre(icon->gameObject()));
    auto* confirm = windows->GetWindow<ShopConfirmationWindow>();
    ASSERT_TRUE(confirm && confirm->IsVisible());
    EXPECT_EQ(save->Coins(), 5000u) << "nothing is paid before the confirmation";
    // The price is taken here, not at the tap on the icon, which only brought up the question.
    confirm->Buy();
    EXPECT_EQ(save->Coins(), 5000u - std::uint32_t(row[0].first->price));
    EXPECT_EQ(icon->state(), IconShopState::Active);
    ASSERT_NE(shop->preview()->model(), nullptr) << "the bought hover car is shown";
    EXPECT_EQ(shop->preview()->model()->name(), "Skimmer");
    // The confirmation's subscribers are gone: a later buy buys nothing more.
    const std::uint32_t coins = save->Coins();
    confirm = windows->ShowWindow<ShopConfirmationWindow>();
    confirm->Buy();
    // The window was shown again with no offer behind it, so a handler left over from the first
    // purchase would show up as a second payment.
    EXPECT_EQ(save->Coins(), coins);
}

TEST_F(EconomyWindowsTest, PressingTheOpenTabAgainDoesNothing) {
    SetCoins(0);
    Shop* shop = windows->ShowWindow<Shop>();
    Steps(3);
    ASSERT_GE(shop->subWindows().size(), 2u);
    TabItem* open = shop->subWindows()[0]._tab.get();
    TabItem* other = shop->subWindows()[1]._tab.get();
    Tap(Centre(open->gameObject()));
    EXPECT_EQ(shop->currentOpenedWindow(), 0);
    // Switching to another tab also shows that taps do reach the tabs, so the unchanged index
    // above was not just a missed press.
    Tap(Centre(other->gameObject()));
    EXPECT_EQ(shop->currentOpenedWindow(), 1);
    EXPECT_TRUE(other->isActive());
    EXPECT_FALSE(open->isActive());
}

} // namespace
} // namespace game
