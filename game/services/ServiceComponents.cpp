/*
 * Ties each type to the name that templates and data files use for it, so a string changed here
 * must change in the content too.
 */
#include "game/services/ServiceComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/services/ADsManager.h"
#include "game/services/NotificationController.h"
#include "game/services/NotificationSettings.h"

namespace game {

void RegisterServiceComponents() {
    engine::RegisterComponent<ADsManager>("ADsManager");
    engine::RegisterComponent<NotificationController>("NotificationController");
    engine::RegisterDataAsset<NotificationSettings>("NotificationSettings");
}

} // namespace game
