/*
 * Ties four component classes to the names templates use for them, and has the content at the
 * default sound list path checked as a SoundList, because that file names no type of its own.
 */
#include "game/services/DeviceServiceComponents.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "game/services/AudioManager.h"
#include "game/services/ChangeLanguage.h"
#include "game/services/LanguageItem.h"
#include "game/services/Reviewer.h"

namespace game {

void RegisterDeviceServiceComponents() {
    engine::RegisterComponent<AudioManager>("AudioManager");
    engine::RegisterComponent<Reviewer>("Reviewer");
    engine::RegisterComponent<ChangeLanguage>("ChangeLanguage");
    engine::RegisterComponent<LanguageItem>("LanguageItem");
    engine::Assets::CheckUntypedAs<SoundList>(SoundList::DEFAULT_PATH);
}

} // namespace game
