#pragma once

namespace game {

// The chest that a dummy or a breakable loot box carries among its children, which spills its
// loot when the dummy falls or the box is smashed. The loot belongs to the finish and loot code
// above the units and weapons: its chest component implements this, and the holders find it as
// the first component of their children that does. A holder without one simply falls or breaks.
class ILootChest {
public:
    virtual ~ILootChest() = default;
    // Spills the loot; at once when `fast` (a box smashed open), else after the chest's own
    // opening delay.
    virtual void Open(bool fast) = 0;
};

} // namespace game
