#pragma once

namespace game {

// Registers the services' components and data assets by name, for templates and content
// checks; called from the executable's module list.
void RegisterServiceComponents();

} // namespace game
