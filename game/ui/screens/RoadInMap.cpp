/*
 * Holds a road's icons and gives each a state and number from its place in the list. Reflect
 * checks the list's length on reading only, and SetItemStates goes by the actual size and skips
 * empty references.
 */
#include "game/ui/screens/RoadInMap.h"

#include "engine/core/Reflect.h"

#include <string>

namespace game {

void RoadInMap::Reflect(engine::Reflector& r) {
    r.Field("icons", _icons);
    if (r.IsReading() && _icons.size() != std::size_t(LEVEL_IN_SEQUENCE)) {
        r.Fail("a road has " + std::to_string(LEVEL_IN_SEQUENCE) + " level icons, not " +
               std::to_string(_icons.size()));
    }
}

void RoadInMap::SetItemStates(int first, int current) {
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        LevelIcon* icon = _icons[i].get();
        if (!icon) {
            continue;
        }
        // With first 20 and current 23, icon 0 is level 20, Completed and numbered 21; icon 3 is
        // Active and numbered 24; icon 4 is Unreached.
        const int level = first + int(i);
        icon->SetState(level == current  ? LevelIconState::Active
                       : level < current ? LevelIconState::Completed
                                         : LevelIconState::Unreached);
        icon->SetNumber(level + 1);
    }
}

} // namespace game
