#pragma once

#include "engine/core/TypeName.h"
#include "game/ui/windows/WindowStacking.h"

#include <string>

namespace game {

// A window of the game's own screens: how it stacks comes from its row of WINDOW_STACKING,
// found by the name its class is registered under, so that the screens keep one table.
template <class Base> class StackedWindow : public Base {
public:
    int ZOrder() const override { return Row().zOrder; }
    bool NeedShowBackground() const override { return Row().needShowBackground; }
    bool CanBeClosedByBackground() const override { return Row().canBeClosedByBackground; }

private:
    WindowStacking Row() const {
        const std::string name = engine::TypeNameOf(*this);
        WindowStacking row = StackingOf(name);
        row.window = {}; // the name's text goes with this call
        return row;
    }
};

} // namespace game
