/*
 * Ties each component type of the level loop to the name that templates use for it, and connects
 * the coin and key counters.
 */
#include "game/flow/FlowComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "game/flow/CameraConstantWidth.h"
#include "game/flow/CameraManager.h"
#include "game/flow/CounterWindows.h"
#include "game/flow/G.h"
#include "game/flow/GameCycle.h"
#include "game/flow/InfinityLevel.h"
#include "game/flow/Level.h"
#include "game/flow/LevelPlay.h"
#include "game/flow/Session.h"

namespace game {

void RegisterFlowComponents() {
    G::Register();
    // The string is the lookup name, independent of the C++ class name: changing it breaks
    // templates that still use the old one.
    engine::RegisterComponent<GameCycle>("GameCycle");
    engine::RegisterComponent<Session>("Session");
    engine::RegisterComponent<Level>("Level");
    engine::RegisterComponent<InfinityLevel>("InfinityLevel");
    engine::RegisterComponent<LevelPlay>("LevelPlay");
    engine::RegisterComponent<CameraManager>("CameraManager");
    engine::RegisterComponent<CameraConstantWidth>("CameraConstantWidth");
    InstallCounterWindows(); // where the flying coins and keys end
}

} // namespace game
