/*
 * Holds the current stage as a plain pointer it never deletes, null until set.
 */
#include "game/finish/IFinishStage.h"

namespace game {

namespace {
IFinishStage* current = nullptr;
} // namespace

IFinishStage* IFinishStage::Current() {
    return current;
}

void IFinishStage::SetCurrent(IFinishStage* stage) {
    current = stage;
}

} // namespace game
