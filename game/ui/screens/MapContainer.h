#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "game/ui/screens/SequenceInMap.h"

#include <vector>

namespace game {

// The map's list of blocks of ten levels around the player's: a few before, the player's own
// and a few ahead, the latest on top, each over its location's preview, scrolled to the player's
// place one frame after it is built (once the layout has sized the list).
class MapContainer : public engine::Component {
public:
    static constexpr int LEVEL_IN_SEQUENCE = 10;

    // Which blocks a map shows: the player's (`current`) and the first and last of the view.
    struct Range {
        int current = 0;
        int first = 0;
        int last = 0;
    };
    // For the save's level number and T tutorial levels: current = (level - T - 1) / 10
    // (truncated toward zero), first = max(0, current - before), last = current + after.
    static Range RangeFor(int levelNumber, int tutorialLevels, int before, int after);
    // The scroll bar's value for the range: where p = (level - T + 1) / 10 lies between the
    // first and the last block, 0 at the first. A view of one block has nowhere to scroll: 0.
    static float ScrollFor(int levelNumber, int tutorialLevels, const Range& range);

    // Builds the blocks for the run's save (any built before go) and scrolls a frame later.
    void Build();
    // The same for a given progress (tests, tools): the blocks and their pictures come from the
    // game's location set.
    void Build(int levelNumber, int tutorialLevels);
    const std::vector<engine::Ref<SequenceInMap>>& sequences() const { return _sequences; }
    const Range& range() const { return _range; }
    float scrollValue() const { return _scrollValue; } // what the scroll bar was set to

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::Routine ScrollNextFrame(float value);
    void Clear();

    engine::AssetRef<engine::Template> _sequenceTemplate;
    int _maxPreviourSequenceInMap = 1;
    int _maxNextSequenceInMap = 2;
    engine::ObjectRef<engine::VerticalLayoutGroup> _verticalLayoutGroup;
    engine::ObjectRef<engine::Scrollbar> _scrollbar;

    std::vector<engine::Ref<SequenceInMap>> _sequences; // top to bottom
    Range _range;
    float _scrollValue = 0.0f;
};

} // namespace game
