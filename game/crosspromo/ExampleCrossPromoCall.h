#pragma once

#include "engine/core/Component.h"

namespace game {

// Shows the scene's cross-promotion panel before its first frame (for trying a panel on its own).
class ExampleCrossPromoCall : public engine::Component {
public:
    void Start() override;
};

} // namespace game
