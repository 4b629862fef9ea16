/*
 * Builds one block of the level map: its picture, its range text and the road of level icons. Init
 * does all the work and can run again on the same object, dropping the former road before it makes
 * the next. The chosen template is instantiated under the anchor, and the RoadInMap found on it is
 * kept and told which levels it stands for.
 */
#include "game/ui/screens/SequenceInMap.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

void SequenceInMap::Reflect(engine::Reflector& r) {
    r.Field("roads", _roads);
    r.Field("background", _background);
    r.Field("roadAnchor", _roadAnchor);
    r.Field("rangeText", _rangeText);
}

void SequenceInMap::Init(int sequence, const std::string& picture, int currentLevel) {
    _sequence = sequence;
    if (engine::Image* background = _background.get()) {
        background->SetSprite(picture);
    }
    // Counted from 0 for the icons, while the text counts from 1: with ten levels to a block,
    // block 2 gives first = 20 and shows 21 to 30.
    const int first = sequence * RoadInMap::LEVEL_IN_SEQUENCE;
    if (engine::LocalizedText* range = _rangeText.get()) {
        range->SetParameter("FROM", std::to_string(first + 1));
        range->SetParameter("TO", std::to_string(first + RoadInMap::LEVEL_IN_SEQUENCE));
    }
    // The old road goes, and its reference is cleared, before anything below can fail, so a failed
    // build leaves the block with no road instead of one that shows other levels.
    if (engine::GameObject* old = _createdRoad ? &_createdRoad->gameObject() : nullptr) {
        engine::DestroyImmediate(old);
    }
    _createdRoad = {};
    if (_roads.empty()) {
        Log::Error("Map: a block of levels without a road template");
        return;
    }
    // With three roads, block 4 takes _roads[1]. The empty check above also keeps this from being
    // a modulo by zero.
    const engine::Template* road = _roads[std::size_t(sequence) % _roads.size()].get();
    engine::Transform* anchor = _roadAnchor ? _roadAnchor.get() : &transform();
    try {
        engine::GameObject* made =
            road ? engine::Assets::Instantiate(*road, &anchor->gameObject()) : nullptr;
        RoadInMap* created = made ? made->GetComponent<RoadInMap>() : nullptr;
        // An object without a RoadInMap is destroyed here, since no reference to it would be kept
        // and it would stay on the map unused.
        if (!created) {
            if (made) {
                engine::DestroyImmediate(made);
            }
            Log::Error("Map: the road of block " + std::to_string(sequence) + " has no RoadInMap");
            return;
        }
        _createdRoad = engine::Ref<RoadInMap>(created);
        created->SetItemStates(first, currentLevel);
    } catch (const std::exception& e) {
        Log::Error(std::string("Map: ") + e.what());
    }
}

} // namespace game
