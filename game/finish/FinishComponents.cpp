#include "game/finish/FinishComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/finish/Finish.h"

namespace game {

void RegisterFinishComponents() {
    engine::RegisterComponent<Finish>("Finish");
}

} // namespace game
