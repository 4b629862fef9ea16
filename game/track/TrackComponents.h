#pragma once

namespace game {

// Makes the track's objects known to templates: "RotateObject", "VerticalMoving", "PillarLight",
// "DisableColliderOnCollide", "FireWorksTrigger", "RoadGenerator", "Nitro", "ChevronTexture".
// Called once at start, before any asset is read.
void RegisterTrackComponents();

} // namespace game
