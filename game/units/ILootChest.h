#pragma once

namespace game {

// The chest a dummy carries among its children, which spills its loot when the dummy falls.
// The loot belongs to the finish and loot code above the units: its chest component implements
// this, and the dummies find it as the first component of their children that does. A dummy
// without one simply falls.
class ILootChest {
public:
    virtual ~ILootChest() = default;
    // Spills the loot; at once when `fast`, else after the chest's own opening delay.
    virtual void Open(bool fast) = 0;
};

} // namespace game
