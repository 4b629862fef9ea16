#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>
#include <vector>

namespace game {

class HealthBar;
class Unit;

// The health bars over the units while a level is ridden. When it is shown, every unit of the
// target registry whose health record asks for a bar gets one, from the template the record
// names (the window's own bar when it names none), under the child "View"; when it is hidden
// the bars go. The session shows it when play starts and the level closes it at the finish.
class HPBarsWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* CONTAINER_NAME = "View";

    HPBarsWindow() = default;
    HPBarsWindow(const HPBarsWindow& other)
        : StackedWindow<ParameterlessWindow>(other), _defaultBar(other._defaultBar) {}

    // The bar of a unit, or null when it has none.
    HealthBar* BarOf(const Unit& unit) const;
    std::size_t barCount() const { return _bars.size(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    struct Entry {
        engine::Ref<Unit> unit;
        engine::Ref<HealthBar> bar;
    };
    HealthBar* MakeBar(Unit& unit);
    void DestroyBars();

    engine::AssetRef<engine::Template> _defaultBar; // for a record that names no template
    engine::Ref<engine::Transform> _container;
    std::vector<Entry> _bars; // by unit, in the registry's order
};

} // namespace game
