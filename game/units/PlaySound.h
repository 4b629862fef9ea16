#pragma once

#include <string_view>

namespace game {

// The fight sounds by the names the sound list gives them.
inline constexpr std::string_view SWORD_HIT_SOUND = "SwordHit";
inline constexpr std::string_view GRENADE_LAUNCH_SOUND = "GrenadeLaunch";
inline constexpr std::string_view GRENADE_EXPLOSION_SOUND = "GrenadeExplosion";
inline constexpr std::string_view GRENADE_RICOCHET_SOUND = "GrenadeRicochet";

// Plays a named sound through the game's audio manager. A world without one (a test, a scene
// run on its own) fights in silence.
void PlaySound(std::string_view name);

} // namespace game
