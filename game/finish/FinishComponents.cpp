/*
 * Binds the plain finish, its two shooting kinds and the skull effect to the type names they are
 * registered under, so each string must match what templates use.
 */
#include "game/finish/FinishComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/finish/Finish.h"
#include "game/finish/FinishRushShooting.h"
#include "game/finish/FinishSingleShooting.h"
#include "game/finish/SkullEffect.h"

namespace game {

void RegisterFinishComponents() {
    engine::RegisterComponent<Finish>("Finish");
    engine::RegisterComponent<FinishRushShooting>("FinishRushShooting");
    engine::RegisterComponent<FinishSingleShooting>("FinishSingleShooting");
    engine::RegisterComponent<SkullEffect>("SkullEffect");
}

} // namespace game
