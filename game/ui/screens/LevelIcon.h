#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

#include <span>

namespace game {

// Where a level stands for the player: the one to play next, one still ahead, or one done.
enum class LevelIconState { Active = 0, Unreached = 1, Completed = 2 };
std::span<const engine::EnumEntry> EnumNames(LevelIconState);

// One level's place on a road of the map (and on the main window's row of ten): one of three
// state objects is shown, and the level's number where the designer put a text for it.
class LevelIcon : public engine::Component {
public:
    void SetState(LevelIconState state);
    LevelIconState state() const { return _state; }
    // The number shown on the icon's texts (the level counted without the tutorial).
    void SetNumber(int number);

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::GameObject> _active;
    engine::ObjectRef<engine::GameObject> _unreached;
    engine::ObjectRef<engine::GameObject> _completed;
    engine::ObjectRef<engine::Text> _activeNumber;    // optional
    engine::ObjectRef<engine::Text> _unreachedNumber; // optional
    LevelIconState _state = LevelIconState::Unreached;
};

} // namespace game
