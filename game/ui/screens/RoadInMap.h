#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "game/ui/screens/LevelIcon.h"

#include <vector>

namespace game {

// A block's road on the map: exactly ten level icons along it, the first for the block's first
// level. The icons are told which level is the player's next one.
class RoadInMap : public engine::Component {
public:
    static constexpr int LEVEL_IN_SEQUENCE = 10;

    // Icon i shows Active when first + i is `current`, Completed below it and Unreached above
    // (indices of levels counted from 0 without the tutorial); each shows its level's number,
    // first + i + 1.
    void SetItemStates(int first, int current);
    // The icons in order; a list of another length is a designer's fault, reported by the
    // content check, and the road then sets the icons it has.
    const std::vector<engine::ObjectRef<LevelIcon>>& icons() const { return _icons; }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    std::vector<engine::ObjectRef<LevelIcon>> _icons;
};

} // namespace game
