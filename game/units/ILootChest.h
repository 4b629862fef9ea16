#pragma once

namespace game {

// What a breakable loot box and a finish dummy ask of the chest they hold: open it and spill its
// loot. The loot itself (the coins credited and thrown out) is the chest's business; the chest
// component that implements this lives with the loot, above the units and weapons, which find
// it among the holder's children.
class ILootChest {
public:
    virtual ~ILootChest() = default;
    // fast: at once, without the opening's delay (a box smashed open).
    virtual void Open(bool fast) = 0;
};

} // namespace game
