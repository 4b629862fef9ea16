#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "game/ui/windows/WindowTypes.h"

#include <functional>
#include <typeindex>
#include <vector>

namespace game {

// The catalogue of window templates that the window manager builds windows from.
class WindowSet : public engine::DataAsset {
public:
    // The manager template this set was made for; kept for the designers, read by no code.
    engine::AssetRef<engine::Template> controller;
    // Window templates in the order they are searched.
    std::vector<engine::AssetRef<engine::Template>> windows;

    // The first template whose root carries a window of type T (or of a class derived from T),
    // or null when the set has none.
    template <class T> const engine::Template* FindTemplate() const {
        return FindTemplate([](std::type_index type) { return WindowTypes::Is<T>(type); });
    }
    const engine::Template*
    FindTemplate(const std::function<bool(std::type_index)>& isWanted) const;

    void Reflect(engine::Reflector& r) override {
        r.Field("controller", controller);
        r.Field("windows", windows);
    }
};

} // namespace game
