/*
 * Looks up the movement component on its own object at wake-up.
 */
#include "game/movement/Player.h"

#include "game/movement/PlayerMovement.h"

namespace game {

void Player::Awake() {
    _movement = GetComponent<PlayerMovement>();
}

} // namespace game
