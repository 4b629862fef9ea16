/*
 * Builds the map's column of level blocks around the player's place and scrolls to it. Build reads
 * the save, RangeFor picks the blocks, ScrollFor works out the bar's value, and one SequenceInMap
 * is made per block from the template. Each build first clears the blocks of the one before, and
 * the scroll waits a frame in ScrollNextFrame.
 */
#include "game/ui/screens/MapContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/catalogue/LocationsSet.h"
#include "game/persistence/Save.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace game {

void MapContainer::Reflect(engine::Reflector& r) {
    r.Field("sequenceTemplate", _sequenceTemplate);
    r.Field("maxPreviourSequenceInMap", _maxPreviourSequenceInMap);
    r.Field("maxNextSequenceInMap", _maxNextSequenceInMap);
    r.Field("verticalLayoutGroup", _verticalLayoutGroup);
    r.Field("scrollbar", _scrollbar);
}

// Level 27 with 3 tutorial levels, one block before and two after: current = 23 / 10 = 2, first =
// 1, last = 4. Negative counts are taken as 0, and the view never starts below block 0.
MapContainer::Range MapContainer::RangeFor(int levelNumber, int tutorialLevels, int before,
                                           int after) {
    Range range;
    range.current = (levelNumber - tutorialLevels - 1) / LEVEL_IN_SEQUENCE;
    range.first = std::max(0, range.current - std::max(0, before));
    range.last = range.current + std::max(0, after);
    return range;
}

// The inverse interpolation divides by the range's length, which is zero for a one-block view:
// the bar would be set to not-a-number.
float MapContainer::ScrollFor(int levelNumber, int tutorialLevels, const Range& range) {
    if (range.last == range.first) {
        return 0.0f;
    }
    // For level 27, 3 tutorial levels and blocks 1 to 4, place is 2.5 and the value (2.5 - 1) / 3
    // = 0.5. The clamp matters when no block lies ahead: level 37 with blocks 2 to 3 gives 1.5,
    // which becomes 1.
    const float place = float(levelNumber - tutorialLevels + 1) / float(LEVEL_IN_SEQUENCE);
    const float value = (place - float(range.first)) / float(range.last - range.first);
    return std::clamp(value, 0.0f, 1.0f);
}

void MapContainer::Build() {
    const Save* save = Save::Active();
    // Returning here leaves blocks from an earlier build standing, as Clear has not run yet.
    if (!save) {
        Log::Error("Map: no save to show the progress of");
        return;
    }
    Build(int(save->LevelNumber()), int(save->TutorialLevelsCount()));
}

void MapContainer::Build(int levelNumber, int tutorialLevels) {
    Clear();
    // Range and scroll value are set before the checks below, so range() and scrollValue() answer
    // for this progress even if no block can be made.
    _range =
        RangeFor(levelNumber, tutorialLevels, _maxPreviourSequenceInMap, _maxNextSequenceInMap);
    _scrollValue = ScrollFor(levelNumber, tutorialLevels, _range);
    engine::VerticalLayoutGroup* column = _verticalLayoutGroup.get();
    const engine::Template* source = _sequenceTemplate.get();
    if (!column || !source) {
        Log::Error("Map: the container has no list or no block template");
        return;
    }
    std::shared_ptr<const LocationsSet> locations;
    try {
        locations = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
    } catch (const std::exception& e) {
        // Not fatal: the blocks are still built, with an empty picture name.
        Log::Error(std::string("Map: no locations for the blocks' pictures: ") + e.what());
    }
    const int currentLevel = levelNumber - tutorialLevels - 1;
    // Runs from the last block down, so the latest is the first child of the column and _sequences
    // is ordered top to bottom.
    for (int s = _range.last; s >= _range.first; --s) {
        try {
            std::string picture;
            if (locations && locations->LocationCount() > 0) {
                picture = locations->GetLocationFromComplitedLocationsCount(s).Preview;
            }
            engine::GameObject* made = engine::Assets::Instantiate(*source, &column->gameObject());
            SequenceInMap* sequence = made->GetComponent<SequenceInMap>();
            if (!sequence) {
                // The object without its component is removed at once; blocks made before it stay,
                // but no scroll is started.
                engine::DestroyImmediate(made);
                Log::Error("Map: the block template has no SequenceInMap");
                return;
            }
            made->SetName("Sequence " + std::to_string(s));
            sequence->Init(s, picture, currentLevel);
            _sequences.emplace_back(sequence);
        } catch (const std::exception& e) {
            Log::Error(std::string("Map: ") + e.what());
            return;
        }
    }
    // Drops a scroll still waiting from an earlier build, which would otherwise set its outdated
    // value as well.
    StopAllRoutines();
    StartRoutine(ScrollNextFrame(_scrollValue));
}

// A frame later the layout has sized the list, so the bar's value lands where it should.
engine::Routine MapContainer::ScrollNextFrame(float value) {
    co_await engine::NextFrame{};
    if (engine::Scrollbar* bar = _scrollbar.get()) {
        bar->SetValue(value);
    }
}

void MapContainer::Clear() {
    for (engine::Ref<SequenceInMap>& sequence : _sequences) {
        if (sequence) {
            // Immediate, because Build adds the new blocks to the same column within the same
            // call.
            engine::DestroyImmediate(&sequence->gameObject());
        }
    }
    _sequences.clear();
}

} // namespace game
