#pragma once

namespace game {

// What a death handler is told: nothing yet, kept as a record so that handlers keep their
// signature when it carries something.
struct DeathInfo {};

} // namespace game
