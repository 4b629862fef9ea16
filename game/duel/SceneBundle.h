#pragma once

#include <memory>
#include <string>

namespace game {

class Configs;

// A scene run on its own has no root object to load the game's configuration bundle, which the
// units need for their hit points: its director loads it when nobody has, and gives it back
// (null when the bundle was there already, is missing, or is broken, which is an error line
// starting with `who`). The director clears it again when it goes (ReleaseSceneBundle).
std::shared_ptr<Configs> LoadSceneBundle(const std::string& who);
// Clears the game's bundle when it is still `own`.
void ReleaseSceneBundle(const std::shared_ptr<Configs>& own);

} // namespace game
