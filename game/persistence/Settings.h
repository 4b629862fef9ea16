#pragma once

#include <memory>
#include <string>

namespace game {

class BuffSettings;
class ConfOpponents;
class Configs;
class LevelSettings;

// What the game reads once at start and consults from everywhere: the level and buff catalogues,
// the opponents record, the player's sound and vibration switches, the first-run flag and the
// feature flags that remote configuration may change. A static holder for the whole run.
class Settings {
public:
    static constexpr const char* VIBRO_KEY = "vibro";
    static constexpr const char* SOUND_KEY = "sound";
    static constexpr const char* START_GAME_STAMP = "start_game_stamp";

    static inline std::shared_ptr<LevelSettings> Levels; // after removing DEBUG and OFF entries
    static inline std::shared_ptr<BuffSettings> Buffs;
    static inline std::shared_ptr<ConfOpponents> opponents; // "@opponents"; loaded, read by nothing

    static inline bool SoundIsActive = true;
    static inline bool VibrationIsActive = true;
    static inline bool is_first_run = false; // the player settings were created in this run

    // Remote values (A/B test groups and switches) and their values until remote ones arrive.
    static inline bool ReverseABTestGroup = false; // inverts the interstitial and network flags
    static inline std::string ConAppVer = "1.0";
    static inline std::string IdfaPopState = "0";
    static inline std::string ABTestIdfa = "-1";
    static inline std::string ABTestInters = "-1";
    static inline bool ConfigIntersState = true;
    static inline std::string ABTestNet = "-1";
    static inline bool ConfigNetState = true;
    static inline bool CrossPromoIsActive = false;

    // Loads, in order: the level catalogue ("Data/LevelSettings"), the buff catalogue
    // ("Data/Buffs"), the opponents record from the bundle, the player's switches. Throws when a
    // catalogue cannot be built (the error names the asset) or the record is missing.
    static void Load(Configs& configs);

    static void SoundToggle();     // flips and stores at once
    static void VibrationToggle(); // flips and stores at once

    // The A/B group's value when it has one ("-1" is none), else the remote switch; then
    // inverted for the reversed group.
    static bool InterIsEnabled();
    static bool NetCheckingIsEnabled();

    // Every member back to its value before Load (for tests and a fresh start).
    static void Reset();
};

} // namespace game
