#pragma once

#include "game/catalogue/BaseBuff.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// One kind of buff as the catalogue holds it: its title and its levels, level 1 first. Every
// level is of the kind's class, which identifies the kind.
struct BuffConfig {
    std::string Title;  // a localisation term
    int ActiveFlag = 0; // 0 = in use; any other value keeps the kind out of the catalogue
    std::vector<std::shared_ptr<BaseBuff>> Levels;
};

} // namespace game
