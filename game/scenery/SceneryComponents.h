#pragma once

namespace game {

// Registers the scenery's components: SceneAppearance and SceneryRow.
void RegisterSceneryComponents();

} // namespace game
