#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/screens/IGameCycle.h"

#include <memory>
#include <string>

namespace game {

class FinishStage;
class LoseWindow;
class Session;
class Window;
class WinWindow;

// The level loop: it raises the level events, advances and stores the save on victory, shows
// the lose window on defeat, and starts the building and the playing of levels. Its session
// owns the level of the moment. Made by the root object from its template; reached as
// G::Instance()->Game() and, by the windows below the flow, as IGameCycle::Current(); its finish
// stage is the finish's IFinishStage::Current() while it lives.
class GameCycle : public engine::Component, public IGameCycle {
public:
    static constexpr float LOSE_WINDOW_DELAY = 0.75f; // seconds from the defeat to its window
    static constexpr const char* SESSION_NAME = "Session";

    GameCycle();
    GameCycle(const GameCycle& other); // no session and no listeners
    ~GameCycle() override;

    engine::Event<> OnStart;   // the player started the loaded level
    engine::Event<> OnVictory; // the level was won (before the save moves on)
    engine::Event<> OnLose;    // the level was lost
    engine::Event<> OnSkip;    // the player skipped a lost level (before the save moves on)

    Session* session() const { return _session.get(); }

    // Makes the session and wires it and the end windows.
    void Init();
    // IGameCycle. CreateLevel empties the target registry and builds the save's level on the
    // game cycle; a build asked for while one runs is refused with an error line.
    void CreateLevel() override;
    // Starts the level waiting in the menu: OnStart, then the session's play. Refused when no
    // level waits in the menu.
    void LaunchLevel() override;
    void RepeatLevel() override;
    void Skip() override { OnSkip.Invoke(); }
    void NextLevelAfterSkip() override;
    void AddEarnedCoins(int value) override;
    int EarnedCoins() const override;
    float CalculateCurrentProgress() override;
    // Builds the save's level and plays it without waiting for the player.
    void CreateAndPlay();

    // The end windows, made once and kept; their handlers are wired again on every call, so a
    // window closed and made afresh is heard like the first.
    WinWindow* GetWinWindow();
    LoseWindow* GetLoseWindow();

    void Awake() override;
    void OnDestroy() override;

private:
    void Victory();
    void Lose();
    engine::Routine ShowLoseWindowAfter(float delay);
    engine::Routine LoadThenLaunch();
    void OnWinWindowHide(Window& window);

    engine::Ref<Session> _session;
    std::unique_ptr<FinishStage> _finishStage;
};

} // namespace game
