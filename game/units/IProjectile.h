#pragma once

#include "engine/core/Event.h"

namespace game {

// A shot in flight. Its event is raised when the shot ends by hitting something (not when it
// times out); the finish shooting waits for it.
class IProjectile {
public:
    virtual ~IProjectile() = default;
    virtual engine::Event<>& OnDestroyed() = 0;
};

} // namespace game
