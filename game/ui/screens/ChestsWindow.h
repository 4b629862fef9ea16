#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/economy/ChestsGenerator.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <memory>
#include <vector>

namespace game {

class ChestView;
class WindowsController;

// Three keys open three of nine chests: each hides a coin prize (ChestsGenerator). When the
// keys are spent the player claims what was won; the coins fly into the counter and the main
// window comes back. Coins won are never lost: claim books them, and hiding books the rest.
class ChestsWindow : public StackedWindow<ParameterWindow<std::shared_ptr<ChestsGenerator>>> {
public:
    static constexpr int KEYS_PACK = 3;        // keys a video gives
    static constexpr int MAX_KEY_PACKS = 2;    // packs for videos in one showing
    static constexpr int FLYING_COINS = 15;    // coins in the flight to the counter
    static constexpr float CLAIM_DELAY = 3.0f; // the claim button waits this long
    static constexpr const char* KEYS_PLACEMENT = "daily_reward";

    ChestsWindow() = default;
    ChestsWindow(const ChestsWindow& other); // designer settings only

    // A tap on a chest: opens it with its prize when a key is held and it is closed.
    void TryOpenChest(ChestView& view, int prize);
    void Claim();

    int rewardCount() const { return _rewardCount; }
    const std::vector<engine::Ref<ChestView>>& chests() const { return _chests; }
    engine::Button* claimButton() const { return _claimButton.get(); }

    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowWith(std::shared_ptr<ChestsGenerator> generator) override;
    void OnHided() override;

private:
    void FillGrid();
    void ShowKeys();
    void MarkKeyUsed();
    void OnKeysButton();
    void SetKeysButtonState();
    void BookReward();
    WindowsController* Manager() const;
    engine::Routine ShowClaimLater();
    engine::Routine KeysPulse();
    engine::Routine Closing();
    engine::Routine FlyCoins();

    engine::AssetRef<engine::Template> _chestTemplate;
    engine::ObjectRef<engine::GameObject> _row1, _row2, _row3;
    engine::ObjectRef<engine::GameObject> _title, _message, _counter;
    engine::ObjectRef<engine::GameObject> _key1, _key2, _key3;
    engine::ObjectRef<engine::GameObject> _buttons;
    engine::ObjectRef<engine::Button> _claimButton;
    engine::ObjectRef<engine::Button> _keysButton;
    engine::ObjectRef<engine::Image> _keysRewardIcon, _keysLoadIcon;
    engine::ObjectRef<engine::GameObject> _coinsLayer; // where the flying coins are drawn
    std::string _coinSprite = "Sprites/Icons/Coin";

    std::shared_ptr<ChestsGenerator> _generator;
    std::vector<engine::Ref<ChestView>> _chests;
    // Routines stop with the window's object; a hide clears both flags.
    bool _keysPulse = false;    // the keys button's pulse runs
    bool _claimPending = false; // the one routine that shows claim later runs
    int _rewardCount = 0;
    int _keysAdsRewardCount = 0;
    bool _windowClosing = false;
};

} // namespace game
