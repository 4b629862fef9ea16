/*
 * Registers the duel's two directors under the strings that templates use for them, so a string
 * and its templates must change together.
 */
#include "game/duel/DuelComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/duel/DuelDirector.h"
#include "game/duel/FinishGalleryDirector.h"

namespace game {

void RegisterDuelComponents() {
    engine::RegisterComponent<DuelDirector>("DuelDirector");
    engine::RegisterComponent<FinishGalleryDirector>("FinishGalleryDirector");
}

} // namespace game
