#include "game/duel/DuelComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/duel/DuelDirector.h"

namespace game {

void RegisterDuelComponents() {
    engine::RegisterComponent<DuelDirector>("DuelDirector");
}

} // namespace game
