#pragma once

namespace game {

// Makes the finish's components available to templates.
void RegisterFinishComponents();

} // namespace game
