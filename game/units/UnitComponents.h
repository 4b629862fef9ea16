#pragma once

namespace game {

// Makes the units' components and behaviour states known to templates and data assets (Unit,
// Health, Fever, ModelController, the look controller, the clip events, the shield, the target
// markers' identifier, the level dummy; "IdleState", "ShootState", ...). Called once at start,
// before any asset is read.
void RegisterUnitComponents();

} // namespace game
