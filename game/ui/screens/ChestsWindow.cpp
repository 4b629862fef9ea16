/*
 * Lets the player open prize chests with keys, offers more keys for videos and pays the prizes in
 * coins. OnShowWith resets the window and fills the grid; each chest opened spends a key and adds
 * its prize to _rewardCount, which is only a running sum until BookReward pays it. Update waits
 * until the keys run out, then brings up the keys offer and, after a delay, the claim button.
 * Claim books the sum and starts Closing, which flies the coins and moves on to the main window.
 */
#include "game/ui/screens/ChestsWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/ChestView.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

// Only the designer's references are copied. The chests, the generator, the prize sum and the
// flags belong to one showing of one window and are left out.
ChestsWindow::ChestsWindow(const ChestsWindow& other)
    : StackedWindow<ParameterWindow<std::shared_ptr<ChestsGenerator>>>(other),
      _chestTemplate(other._chestTemplate), _row1(other._row1), _row2(other._row2),
      _row3(other._row3), _title(other._title), _message(other._message), _counter(other._counter),
      _key1(other._key1), _key2(other._key2), _key3(other._key3), _buttons(other._buttons),
      _claimButton(other._claimButton), _keysButton(other._keysButton),
      _keysRewardIcon(other._keysRewardIcon), _keysLoadIcon(other._keysLoadIcon),
      _coinsLayer(other._coinsLayer), _coinSprite(other._coinSprite) {}

void ChestsWindow::Reflect(engine::Reflector& r) {
    r.Field("chestTemplate", _chestTemplate);
    r.Field("row1", _row1);
    r.Field("row2", _row2);
    r.Field("row3", _row3);
    r.Field("title", _title);
    r.Field("message", _message);
    r.Field("counter", _counter);
    r.Field("key1", _key1);
    r.Field("key2", _key2);
    r.Field("key3", _key3);
    r.Field("buttons", _buttons);
    r.Field("claimButton", _claimButton);
    r.Field("keysButton", _keysButton);
    r.Field("keysRewardIcon", _keysRewardIcon);
    r.Field("keysLoadIcon", _keysLoadIcon);
    r.Field("coinsLayer", _coinsLayer);
    r.Field("coinSprite", _coinSprite);
}

namespace {
// Both overloads skip a null object, so callers can pass a reference that is not set.
void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(on);
    }
}
void SetActive(engine::Component* component, bool on) {
    if (component) {
        component->gameObject().SetActive(on);
    }
}
// A key icon: child 0 shows it available, child 1 used.
void SetKeyIcon(engine::GameObject* key, bool available) {
    // An icon without both pictures is left as it is.
    if (!key || key->transform().childCount() < 2) {
        return;
    }
    key->transform().GetChild(0)->gameObject().SetActive(available);
    key->transform().GetChild(1)->gameObject().SetActive(!available);
}
// The picture itself is the record of which key icons are spent; MarkKeyUsed reads it back through
// this.
bool KeyIsAvailable(engine::GameObject* key) {
    return key && key->transform().childCount() >= 1 &&
           key->transform().GetChild(0)->gameObject().activeSelf();
}
} // namespace

// Searched for through the parents at each call. It may be null, and callers then skip the steps
// that need other windows.
WindowsController* ChestsWindow::Manager() const {
    return gameObject().GetComponentInParent<WindowsController>();
}

void ChestsWindow::OnShowWith(std::shared_ptr<ChestsGenerator> generator) {
    // A missing generator is replaced by a new one, since FillGrid uses _generator without a
    // check.
    _generator = generator ? std::move(generator) : std::make_shared<ChestsGenerator>();
    _windowClosing = false;
    _keysAdsRewardCount = 0;
    _keysPulse = false;
    _claimPending = false;
    SetActive(_buttons, false);
    ShowKeys();
    if (engine::Button* keys = _keysButton.get()) {
        // Clear drops the handlers of an earlier showing, so one tap gives one call.
        keys->onClick.Clear();
        keys->onClick.Add(this, &ChestsWindow::OnKeysButton);
    }
    SetKeysButtonState();
    if (engine::Button* claim = _claimButton.get()) {
        // The claim button starts hidden; ShowClaimLater brings it up some time after the keys run
        // out.
        claim->gameObject().SetActive(false);
        claim->onClick.Clear();
        claim->onClick.Add(this, &ChestsWindow::Claim);
    }
    // Closing hides the title, so a window shown again has to switch it back on.
    SetActive(_title, true);
    FillGrid();
}

// The key display and the message, one icon available for each key held.
void ChestsWindow::ShowKeys() {
    SetActive(_counter, true);
    SetActive(_message, true);
    const Save* save = Save::Active();
    const std::uint32_t held = save ? save->Keys() : 0u;
    engine::GameObject* keys[3] = {_key1.get(), _key2.get(), _key3.get()};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // With 2 keys held, icons 0 and 1 are available and icon 2 is used. Any number above 3
        // lights all three, and with no save none is lit.
        SetKeyIcon(keys[i], i < held);
    }
}

void ChestsWindow::FillGrid() {
    for (const engine::Ref<ChestView>& chest : _chests) {
        if (chest) {
            // Destroyed at once, so the slots are free before new chests are put into them.
            engine::DestroyImmediate(&chest->gameObject());
        }
    }
    _chests.clear();
    if (!_chestTemplate) {
        Log::Error("ChestsWindow: no chest template");
        return;
    }
    const std::vector<int>& prizes = _generator->Rewards();
    engine::GameObject* rows[3] = {_row1.get(), _row2.get(), _row3.get()};
    for (int r = 0; r < 3; ++r) {
        if (!rows[r]) {
            continue;
        }
        // Each row has a fixed share of three prizes: slot 2 of row 1 gets prize 1 * 3 + 2 = 5. A
        // missing row skips its share and does not pass it on. The rows need at most three slots
        // each, as a fourth in row 0 would take prize 3, which belongs to row 1.
        const int first = r * 3;
        engine::Transform& row = rows[r]->transform();
        // Ends at whichever runs out first, the row's slots or the prizes, so a short prize list
        // leaves slots empty.
        for (int k = 0; k < int(row.childCount()) && first + k < int(prizes.size()); ++k) {
            engine::GameObject& slot = row.GetChild(k)->gameObject();
            engine::GameObject* made = engine::Assets::Instantiate(*_chestTemplate, &slot);
            ChestView* view = made ? made->GetComponent<ChestView>() : nullptr;
            if (!view) {
                continue;
            }
            view->SetCloseView();
            const int prize = prizes[std::size_t(first + k)];
            // The handler holds a Ref and not a plain pointer, so a tap after the chest is gone
            // finds null and does nothing.
            engine::Ref<ChestView> ref(view);
            if (engine::Button* button = view->button()) {
                button->onClick.Clear();
                button->onClick.Add(static_cast<const void*>(this), [this, ref, prize] {
                    if (ChestView* chest = ref.get()) {
                        TryOpenChest(*chest, prize);
                    }
                });
            }
            _chests.push_back(ref);
        }
    }
}

void ChestsWindow::TryOpenChest(ChestView& view, int prize) {
    Save* save = Save::Active();
    // Without a key, or on a chest already open, the tap changes nothing, so a chest cannot pay
    // twice or cost a second key.
    if (!save || save->Keys() == 0 || view.IsOpen()) {
        return;
    }
    view.SetOpenView(std::to_string(prize));
    MarkKeyUsed();
    save->ChangeKeysAmount(-1);
    // Only added up here; the coins reach the save in BookReward.
    _rewardCount += prize;
}

// From the third icon backwards, the first available key turns used.
void ChestsWindow::MarkKeyUsed() {
    engine::GameObject* keys[3] = {_key1.get(), _key2.get(), _key3.get()};
    // With 2 keys held the third icon is already used, so the second goes next. Lit icons
    // therefore stay at the front, the same layout ShowKeys draws.
    for (int i = 2; i >= 0; --i) {
        if (KeyIsAvailable(keys[i])) {
            SetKeyIcon(keys[i], false);
            return;
        }
    }
}

// The button can be tapped only while a video is ready, and exactly one of its two icons shows:
// the reward when ready, the loading sign when not.
void ChestsWindow::SetKeysButtonState() {
    engine::Button* keys = _keysButton.get();
    if (!keys) {
        return;
    }
    const bool ready = RewardedVideo::CanOffer();
    keys->SetInteractable(ready);
    SetActive(_keysRewardIcon.get(), ready);
    SetActive(_keysLoadIcon.get(), !ready);
}

void ChestsWindow::Update() {
    const Save* save = Save::Active();
    // While keys remain there is nothing to offer. A pack of keys from a video brings the window
    // back to this state.
    if (!save || save->Keys() > 0) {
        return;
    }
    if (!_windowClosing) {
        // Repeated each frame while the keys are out. It stops once closing begins, or it would
        // bring back the buttons that Closing hides.
        SetActive(_message, false);
        SetActive(_counter, false);
        SetActive(_buttons, true);
        // The keys offer is a video offer: hidden while no video can be offered.
        SetActive(_keysButton.get(),
                  _keysAdsRewardCount < MAX_KEY_PACKS && RewardedVideo::CanOffer());
    }
    engine::Button* claim = _claimButton.get();
    // The flag is set before the routine starts, so the frames that follow do not start another
    // pulse.
    if (!_keysPulse && _keysButton) {
        _keysPulse = true;
        StartRoutine(KeysPulse());
    }
    // _claimPending covers the delay, when the button is still hidden; without it each frame of
    // the wait would start one more routine.
    if (claim && !claim->gameObject().activeSelf() && !_claimPending && !_windowClosing) {
        _claimPending = true;
        StartRoutine(ShowClaimLater());
    }
    if (engine::Button* keys = _keysButton.get()) {
        const bool readyShown = _keysRewardIcon && _keysRewardIcon->gameObject().activeSelf();
        // Asks again only while the button shows as loading. Once a video is ready,
        // SetKeysButtonState turns the button on and this check stops passing.
        if (!keys->interactable() && !readyShown) {
            SetKeysButtonState();
        }
    }
}

engine::Routine ChestsWindow::ShowClaimLater() {
    co_await engine::Seconds{CLAIM_DELAY};
    _claimPending = false;
    // Closing may have begun during the delay, and the button must then stay hidden.
    if (engine::Button* claim = _claimButton.get(); claim && !_windowClosing) {
        claim->gameObject().SetActive(true);
    }
}

// Swells the keys button from 1 to 1.1 and back, 0.33 s each way with a 0.1 s rest after each
// half, for as long as the button exists.
engine::Routine ChestsWindow::KeysPulse() {
    while (_keysButton) {
        engine::Transform& keys = _keysButton->transform();
        for (int half = 0; half < 2; ++half) {
            const float from = half == 0 ? 1.0f : 1.1f;
            const float to = half == 0 ? 1.1f : 1.0f;
            for (float t = 0.0f; t < 0.33f; t += engine::Time::deltaTime()) {
                // Growing, at t = 0.165 this gives 1 + 0.1 * 0.5 = 1.05.
                const float s = from + (to - from) * (t / 0.33f);
                keys.SetLocalScale(glm::vec3(s, s, 1.0f));
                co_await engine::NextFrame{};
            }
            // The loop ends on the first frame at or past 0.33 s, so its last scale falls short;
            // this sets the exact end value.
            keys.SetLocalScale(glm::vec3(to, to, 1.0f));
            co_await engine::Seconds{0.1f};
        }
    }
}

void ChestsWindow::OnKeysButton() {
    SetActive(_buttons, false);
    engine::Ref<ChestsWindow> self(this);
    RewardedVideo::Show(
        KEYS_PLACEMENT,
        [self] {
            // Window and save are looked up when the video has been watched, since either may have
            // changed while it ran.
            ChestsWindow* window = self.get();
            Save* save = Save::Active();
            if (!window || !save) {
                return;
            }
            // Update compares this count with MAX_KEY_PACKS and withdraws the offer when it is
            // reached. Only a granted pack counts.
            ++window->_keysAdsRewardCount;
            save->ChangeKeysAmount(KEYS_PACK);
            save->Update();
            // Lights the icons for the new keys and brings back the counter and message that
            // Update hid.
            window->ShowKeys();
        },
        [self] {
            if (ChestsWindow* window = self.get()) {
                // No pack was granted on this path, so the count stays and the buttons are put
                // back.
                SetActive(window->_buttons, true);
            }
        });
}

void ChestsWindow::BookReward() {
    if (_rewardCount == 0) {
        return;
    }
    if (Save* save = Save::Active()) {
        save->ChangeCoinsAmount(_rewardCount);
        save->Update();
    }
    // Zeroing the sum lets both Claim and OnHided call this: whichever comes second finds nothing
    // to pay.
    _rewardCount = 0;
}

void ChestsWindow::Claim() {
    if (_windowClosing) {
        return;
    }
    WindowsController* windows = Manager();
    if (windows) {
        windows->ShowWindow<CoinsCounterWindow>();
    }
    // The coins are saved before any of them fly, so the payment does not depend on the animation
    // reaching its end.
    BookReward();
    if (windows) {
        if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->UpdateCoinCounter();
        }
    }
    StartRoutine(Closing());
}

engine::Routine ChestsWindow::Closing() {
    WindowsController* windows = Manager();
    if (windows) {
        windows->ShowWindow<CoinsCounterWindow>();
    }
    // From here on Update and ShowClaimLater leave the buttons hidden, and a further Claim is
    // ignored.
    _windowClosing = true;
    SetActive(_keysButton.get(), false);
    SetActive(_claimButton.get(), false);
    SetActive(_title, false);
    co_await engine::Seconds{0.15f};
    co_await FlyCoins();
    co_await engine::Seconds{1.0f};
    // The main window is asked for before this one closes.
    if (windows) {
        windows->ShowWindow<MainWindow>();
    }
    Close();
}

// Coins leave the middle of the grid one after another and fly into the coin counter.
engine::Routine ChestsWindow::FlyCoins() {
    // With no layer set, the coins are made under the window itself.
    engine::GameObject* layer = _coinsLayer ? _coinsLayer.get() : &gameObject();
    WindowsController* windows = Manager();
    CoinsCounterWindow* counter = windows ? windows->GetWindow<CoinsCounterWindow>() : nullptr;
    const glm::vec3 from = _row2 ? _row2->transform().position() : transform().position();
    // The landing point when there is no counter text to aim at: 400 units above the start.
    glm::vec3 to = from + glm::vec3(0.0f, 400.0f, 0.0f);
    if (counter) {
        if (auto* text = counter->gameObject().GetComponentInChildren<engine::Text>()) {
            to = text->transform().position();
        }
    }
    std::vector<engine::Ref<engine::GameObject>> coins;
    for (int i = 0; i < FLYING_COINS; ++i) {
        engine::GameObject* coin = world().CreateObject("Flying Coin", layer);
        auto* rect = coin->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({30.0f, 30.0f});
        auto* image = coin->AddComponent<engine::Image>();
        image->SetSprite(_coinSprite);
        // The coins are decoration and must not take taps from what lies under them.
        image->SetRaycastTarget(false);
        coin->transform().SetPosition(from);
        coins.emplace_back(coin);
    }
    const float flight = 0.45f;
    const float stagger = 0.03f;
    // Coin i leaves at 0.03 * i and flies for 0.45 s, so coin 5 leaves at 0.15 s and lands at 0.6
    // s. The total runs one stagger past the last landing.
    const float total = flight + stagger * float(FLYING_COINS);
    for (float t = 0.0f; t <= total; t += engine::Time::deltaTime()) {
        for (int i = 0; i < FLYING_COINS; ++i) {
            // A coin may be destroyed during the flight, along with its layer for instance; its
            // Ref is then null and it is skipped.
            engine::GameObject* coin = coins[std::size_t(i)].get();
            if (!coin) {
                continue;
            }
            // The clamp holds a coin at the start until its turn and at the counter after it
            // lands.
            const float k = std::clamp((t - stagger * float(i)) / flight, 0.0f, 1.0f);
            // Slow at both ends and quick in the middle: k = 0.25 gives about 0.16, k = 0.5 gives
            // 0.5.
            const float eased = k * k * (3.0f - 2.0f * k);
            // Spreads the coins over five lanes from -2 to 2. Coin 4 at k = 0.5 is 2 * 30 * 0.5 =
            // 30 units to the side; the sine below brings the offset to about zero at both ends,
            // so the coins share one start and one target.
            const glm::vec3 side(float((i % 5) - 2) * 30.0f * (1.0f - k), 0.0f, 0.0f);
            coin->transform().SetPosition(from + (to - from) * eased + side * std::sin(k * 3.14f));
            // A coin disappears on landing, while those still waiting stay visible at the start.
            coin->SetActive(k < 1.0f);
        }
        co_await engine::NextFrame{};
    }
    for (const engine::Ref<engine::GameObject>& coin : coins) {
        if (engine::GameObject* c = coin.get()) {
            engine::Destroy(c);
        }
    }
    if (counter) {
        // Refreshes the counter once more now that the coins have landed.
        counter->UpdateCoinCounter();
    }
}

void ChestsWindow::OnHided() {
    // Pays the prizes of a player who leaves without claiming; after a Claim the sum is already
    // zero.
    BookReward();
    _keysPulse = false;
    _claimPending = false;
}

} // namespace game
