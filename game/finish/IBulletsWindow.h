#pragma once

namespace game {

// The row of bullet icons of the rush finish as the finish sees it: one icon per shot, spent
// ones greyed out from the first on. The window belongs to the game's screens above the finish;
// the finish gets it through IFinishStage.
class IBulletsWindow {
public:
    virtual ~IBulletsWindow() = default;

    // Makes `bulletsCount` icons, all shown as ready.
    virtual void Load(int bulletsCount) = 0;
    // The last `actives` icons are ready, the ones before them spent.
    virtual void UpdateState(int actives) = 0;
};

} // namespace game
