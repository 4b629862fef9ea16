/*
 * Holds the settings shared by the whole game: the level and buff catalogues, the opponents
 * record, the sound and vibration switches and the A/B flags. Load fills the catalogues and
 * switches and must run before code that reads them, such as the default constructor of Save. The
 * toggles store each change at once, while Reset returns the shared state to its defaults in
 * memory only.
 */
#include "game/persistence/Settings.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/catalogue/BuffCatalogue.h"
#include "game/catalogue/LevelSettings.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfOpponents.h"

#include <cstdio>

namespace game {

using engine::PlayerPrefs;

namespace {

// The A/B rule shared by both flags.
bool Flag(const std::string& abTestGroup, bool remoteSwitch) {
    // Group "-1" leaves the choice to the remote switch; otherwise "1" means on and any other text
    // off. The reverse flag then flips the result, so group "0" with it set gives true.
    const bool group = abTestGroup != "-1" ? abTestGroup == "1" : remoteSwitch;
    return group != Settings::ReverseABTestGroup;
}

// Today's local date as the short date text "YYYY-MM-DD".
std::string TodayText() {
    const engine::LocalDateTime now = engine::Clock::NowLocal();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

} // namespace

void Settings::Load(Configs& configs) {
    auto levels = LevelSettings::Read(LevelSettings::ASSET_PATH);
    // Done before the catalogue is published, so readers of Levels never see the unavailable
    // entries.
    levels->RemoveUnavailable();
    Levels = std::move(levels);

    Buffs = std::make_shared<BuffSettings>(BuffCatalogue::Load(BuffCatalogue::FOLDER));

    opponents = configs.Get<ConfOpponents>("@opponents");

    // Both keys must exist: if either is missing, both switches return to on and the run counts as
    // the first.
    if (PlayerPrefs::HasKey(VIBRO_KEY) && PlayerPrefs::HasKey(SOUND_KEY)) {
        VibrationIsActive = PlayerPrefs::GetInt(VIBRO_KEY, 1) != 0;
        SoundIsActive = PlayerPrefs::GetInt(SOUND_KEY, 1) != 0;
    } else {
        VibrationIsActive = true;
        SoundIsActive = true;
        PlayerPrefs::SetInt(VIBRO_KEY, 1);
        PlayerPrefs::SetInt(SOUND_KEY, 1);
        is_first_run = true;
        PlayerPrefs::SetString(START_GAME_STAMP, TodayText());
    }
}

void Settings::SoundToggle() {
    SoundIsActive = !SoundIsActive;
    PlayerPrefs::SetInt(SOUND_KEY, SoundIsActive ? 1 : 0);
}

void Settings::VibrationToggle() {
    VibrationIsActive = !VibrationIsActive;
    PlayerPrefs::SetInt(VIBRO_KEY, VibrationIsActive ? 1 : 0);
}

bool Settings::InterIsEnabled() {
    return Flag(ABTestInters, ConfigIntersState);
}
bool Settings::NetCheckingIsEnabled() {
    return Flag(ABTestNet, ConfigNetState);
}

void Settings::Reset() {
    // A save made by the default constructor shares ownership of its catalogue, so it outlives
    // this release.
    Levels.reset();
    Buffs.reset();
    opponents.reset();
    SoundIsActive = true;
    VibrationIsActive = true;
    is_first_run = false;
    ReverseABTestGroup = false;
    ConAppVer = "1.0";
    IdfaPopState = '0'; // a char: GCC 12 misjudges the copy of a one-letter literal
    ABTestIdfa = "-1";
    // With "-1" here, the remote switch set to true and no reversal, InterIsEnabled returns true
    // after a reset.
    ABTestInters = "-1";
    ConfigIntersState = true;
    ABTestNet = "-1";
    ConfigNetState = true;
    CrossPromoIsActive = false;
}

} // namespace game
