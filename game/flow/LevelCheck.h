#pragma once

#include <string>
#include <vector>

namespace game {

// The content check of the level templates against the level catalogue in play (its entries
// out of use left out): every level id needs its template "Levels/Level<id>" with a level at its
// root, the level its spawn (the agent's start) and, unless it is a boss level, its finish; a boss
// level needs a unit tagged "Boss", without which it could never be won. Each problem names the
// file and the entry.
class LevelCheck {
public:
    static std::vector<std::string> Run();
};

} // namespace game
