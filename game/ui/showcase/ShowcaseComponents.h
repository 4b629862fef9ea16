#pragma once

namespace game {

// Makes the interface showcase's windows and its script available to templates.
void RegisterShowcaseComponents();

} // namespace game
