#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "game/ui/screens/RoadInMap.h"

#include <string>
#include <vector>

namespace game {

// One block of ten levels on the map: the block's location preview behind a road of ten level
// icons. The roads take turns by the block's index, so that one block's road leaves where the
// next one's comes in.
class SequenceInMap : public engine::Component {
public:
    // Shows block `sequence` (0 for the first ten levels after the tutorial) over `picture`,
    // with its road's icons set for the player's next level `currentLevel` (counted from 0
    // without the tutorial). A block built again replaces its road.
    void Init(int sequence, const std::string& picture, int currentLevel);
    RoadInMap* road() const { return _createdRoad.get(); }
    int sequence() const { return _sequence; }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    std::vector<engine::AssetRef<engine::Template>> _roads; // chosen by index mod their count
    engine::ObjectRef<engine::Image> _background;
    engine::ObjectRef<engine::Transform> _roadAnchor;
    engine::ObjectRef<engine::LocalizedText> _rangeText; // optional: "Levels {FROM}-{TO}"
    engine::Ref<RoadInMap> _createdRoad;
    int _sequence = 0;
};

} // namespace game
