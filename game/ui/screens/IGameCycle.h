#pragma once

namespace game {

// What the game's windows ask of the level loop, which stands above them in the layers: the
// game cycle implements it and makes itself the current one while it lives. The main window's
// play button, the lose window's try-again and skip, the win window's reward and the level
// progress bar reach the loop through it.
class IGameCycle {
public:
    virtual ~IGameCycle() = default;

    // Builds the level the save names (refused while a level is being built).
    virtual void CreateLevel() = 0;
    // Starts the level that waits in the menu.
    virtual void LaunchLevel() = 0;
    // The player asked to ride the level again from its start: its earnings so far are dropped
    // and the level is built again, as a try again after a defeat.
    virtual void RepeatLevel() = 0;
    // The player skipped the level that was lost.
    virtual void Skip() = 0;
    // The skipped level is paid out: the save moves on to the next level and stores it at
    // once, as a victory does, and the next level is built.
    virtual void NextLevelAfterSkip() = 0;
    // Coins earned in the current level, paid into the save when its window collects them.
    virtual void AddEarnedCoins(int value) = 0;
    virtual int EarnedCoins() const = 0;
    // The built level's progress from its start to its finish (0 without a level); the level
    // progress bar polls it every frame, and the poll is what finds the finish.
    virtual float CalculateCurrentProgress() = 0;

    // The game cycle of the run, or null before it is made and after it goes.
    static IGameCycle* Current();
    static void SetCurrent(IGameCycle* cycle); // the game cycle itself, and tests
};

} // namespace game
