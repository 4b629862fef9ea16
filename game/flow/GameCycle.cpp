/*
 * Turns player choices and level outcomes into builds and starts of levels, all through one
 * Session object that Init creates as a child. Init must run before a level is asked for, and it
 * gives the session the callbacks that lead back into Victory and Lose. Victory and
 * NextLevelAfterSkip advance the save, while Lose leaves it alone, so a repeat builds the same
 * level again. The next build follows the hiding of the win window, a skip or a repeat. The two
 * static Current() pointers are set in Awake and must be cleared before this object goes.
 */
#include "game/flow/GameCycle.h"

#include "engine/core/World.h"
#include "game/catalogue/LocationConfig.h"
#include "game/flow/FinishStage.h"
#include "game/flow/G.h"
#include "game/flow/Level.h"
#include "game/flow/Session.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/TargetLocator.h"
#include "game/util/Log.h"

namespace game {

namespace {

const char* IN_GAME_MUSIC = "InGameBgr";
const char* MENU_MUSIC = "MenuBgr";
const char* GAME_OVER_SOUND = "GameOver";

// Null when there is no root object or it has no window manager yet, so callers check the result.
WindowsController* Windows() {
    G* root = G::Instance();
    return root ? root->Windows() : nullptr;
}

} // namespace

GameCycle::GameCycle() = default;
// Nothing is taken from the source: Awake makes the copy's own finish stage and Init its own
// session.
GameCycle::GameCycle(const GameCycle& /*other*/) : Component(), IGameCycle() {}
GameCycle::~GameCycle() {
    // The stage is freed right after this body, so its registration has to go first. The
    // comparison leaves a stage registered by another game cycle in place.
    if (_finishStage && IFinishStage::Current() == _finishStage.get()) {
        IFinishStage::SetCurrent(nullptr);
    }
}

void GameCycle::Awake() {
    IGameCycle::SetCurrent(this);
    _finishStage = std::make_unique<FinishStage>(*this);
    IFinishStage::SetCurrent(_finishStage.get());
}

void GameCycle::OnDestroy() {
    if (IGameCycle::Current() == this) {
        IGameCycle::SetCurrent(nullptr);
    }
    if (_finishStage && IFinishStage::Current() == _finishStage.get()) {
        IFinishStage::SetCurrent(nullptr);
    }
}

void GameCycle::Init() {
    // A second Init keeps the session and only hands it the callbacks again.
    if (!_session) {
        engine::GameObject* object = world().CreateObject(SESSION_NAME, &gameObject());
        _session = engine::Ref<Session>(object->AddComponent<Session>());
    }
    _session->Init([this] { Victory(); }, [this] { Lose(); });
    // The windows are fetched after the session exists, because the getters connect the session's
    // handlers only when there is one.
    GetWinWindow();
    GetLoseWindow();
}

WinWindow* GameCycle::GetWinWindow() {
    WindowsController* windows = Windows();
    WinWindow* win = windows ? windows->GetOrCreateWindow<WinWindow>() : nullptr;
    if (win) {
        // Remove before Add keeps a single subscription however often this is called. A doubled
        // one would ask for two builds on each hide.
        win->OnHide.Remove(this, &GameCycle::OnWinWindowHide);
        win->OnHide.Add(this, &GameCycle::OnWinWindowHide);
        if (Session* session = _session.get()) {
            win->OnCoinsCollect.Remove(session, &Session::collectLevelCoins);
            win->OnCoinsCollect.Add(session, &Session::collectLevelCoins);
        }
    }
    return win;
}

LoseWindow* GameCycle::GetLoseWindow() {
    WindowsController* windows = Windows();
    LoseWindow* lose = windows ? windows->GetOrCreateWindow<LoseWindow>() : nullptr;
    if (lose) {
        if (Session* session = _session.get()) {
            lose->OnSkip.Remove(session, &Session::collectLevelCoins);
            lose->OnSkip.Add(session, &Session::collectLevelCoins);
            lose->OnTryAgain.Remove(session, &Session::resetEarns);
            lose->OnTryAgain.Add(session, &Session::resetEarns);
        }
    }
    return lose;
}

// Hiding the win window always builds the next level.
void GameCycle::OnWinWindowHide(Window& /*window*/) {
    CreateLevel();
}

void GameCycle::CreateLevel() {
    Session* session = _session.get();
    if (!session) {
        Log::Error("GameCycle: a level was asked for before Init");
        return;
    }
    if (session->isLoading()) {
        Log::Error("A level is being built already; another build is refused");
        return;
    }
    // Cleared only after the checks above, so a refused request does not empty the registry that
    // the running build is filling.
    TargetLocator::Of(world()).Clear();
    StartRoutine(session->LoadLevel());
}

void GameCycle::LaunchLevel() {
    Session* session = _session.get();
    if (!session || !session->level() || !session->levelIsReady() || session->gameIsOn()) {
        Log::Error("Play refused: no level waits in the menu");
        return;
    }
    // Listeners hear of the start before the session's play routine begins.
    OnStart.Invoke();
    StartRoutine(session->Play());
}

void GameCycle::RepeatLevel() {
    if (Session* session = _session.get()) {
        session->resetEarns();
    }
    CreateLevel();
}

void GameCycle::CreateAndPlay() {
    if (_session && _session->isLoading()) {
        Log::Error("A level is being built already; another build is refused");
        return;
    }
    StartRoutine(LoadThenLaunch());
}

engine::Routine GameCycle::LoadThenLaunch() {
    TargetLocator::Of(world()).Clear();
    co_await _session->LoadLevel();
    // The menu comes up a frame after the build; play starts once it is ready.
    co_await engine::Until{[this] { return !_session || _session->levelIsReady(); }};
    // The wait also ends when the session is gone. LaunchLevel then refuses with an error line,
    // where waiting on would never finish.
    LaunchLevel();
}

// The save moves on and is stored at once, after the analytics have seen the level's number.
void GameCycle::Victory() {
    if (Session* session = _session.get()) {
        session->DropStartLevel();
    }
    OnVictory.Invoke();
    G* root = G::Instance();
    if (Save* save = root ? root->save() : nullptr) {
        save->IncLevel();
        save->Update();
    }
}

// Unlike Victory this raises no event and builds at once. The save has to advance before
// CreateLevel, since the build takes its level from the save.
void GameCycle::NextLevelAfterSkip() {
    if (Session* session = _session.get()) {
        session->DropStartLevel();
    }
    G* root = G::Instance();
    if (Save* save = root ? root->save() : nullptr) {
        save->IncLevel();
        save->Update();
    }
    CreateLevel();
}

void GameCycle::Lose() {
    OnLose.Invoke();
    if (WindowsController* windows = Windows()) {
        // The screen is cleared at once, while the lose window follows LOSE_WINDOW_DELAY (0.75)
        // seconds later.
        windows->HideVisibleStack();
    }
    StartRoutine(ShowLoseWindowAfter(LOSE_WINDOW_DELAY));
}

engine::Routine GameCycle::ShowLoseWindowAfter(float delay) {
    co_await engine::Seconds{delay};
    // Fetched after the delay, so a window closed in the meantime is made afresh with its handlers
    // connected.
    if (LoseWindow* lose = GetLoseWindow()) {
        lose->Show();
    }
    if (WindowsController* windows = Windows()) {
        windows->ShowWindow<CoinsCounterWindow>();
    }
    if (AudioManager* audio = AudioManager::instance()) {
        G* root = G::Instance();
        const LocationConfig* location = root ? root->CurrentLocation() : nullptr;
        // The location's clip name is a suffix to both music names: with a clipName of "X",
        // "InGameBgrX" stops and "MenuBgrX" plays. Without a location the bare names are used.
        const std::string clip = location ? location->clipName : std::string();
        audio->Stop(IN_GAME_MUSIC + clip);
        audio->Play(MENU_MUSIC + clip);
        audio->Play(GAME_OVER_SOUND);
    }
}

void GameCycle::AddEarnedCoins(int value) {
    if (Session* session = _session.get()) {
        session->AddEarnedCoins(value);
    }
}

int GameCycle::EarnedCoins() const {
    const Session* session = _session.get();
    return session ? session->EarnedCoins() : 0;
}

// More than a query: the level's own method starts the victory sequence once the agent has passed
// the finish. It gives 0 while there is no level.
float GameCycle::CalculateCurrentProgress() {
    Session* session = _session.get();
    Level* level = session ? session->level() : nullptr;
    return level ? level->CalculateCurrentProgress() : 0.0f;
}

} // namespace game
