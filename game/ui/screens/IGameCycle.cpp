/*
 * Holds the current game cycle as a plain, unowned pointer, null until one is set.
 */
#include "game/ui/screens/IGameCycle.h"

namespace game {

namespace {
IGameCycle* current = nullptr;
} // namespace

IGameCycle* IGameCycle::Current() {
    return current;
}

void IGameCycle::SetCurrent(IGameCycle* cycle) {
    current = cycle;
}

} // namespace game
