#include "game/services/ServiceComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/services/ADsManager.h"

namespace game {

void RegisterServiceComponents() {
    engine::RegisterComponent<ADsManager>("ADsManager");
}

} // namespace game
