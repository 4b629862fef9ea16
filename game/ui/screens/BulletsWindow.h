#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/finish/IBulletsWindow.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <vector>

namespace engine {
class Image;
}

namespace game {

// The rush finish's shots as a row of bullet icons: all ready when loaded, and as shots are
// spent the icons grey out from the first on (each by a short colour fade). Nothing here takes
// the pointer.
class BulletsWindow : public StackedWindow<ParameterlessWindow>, public IBulletsWindow {
public:
    static constexpr float FADE_TIME = 0.1f; // seconds an icon takes to change colour

    BulletsWindow() = default;
    BulletsWindow(const BulletsWindow& other); // designer settings only, no icons

    // IBulletsWindow. Load replaces the icons of an earlier load.
    void Load(int bulletsCount) override;
    // With c icons, icon i (from 0, in the row's order) is spent when i < c - actives.
    void UpdateState(int actives) override;

    const std::vector<engine::Ref<engine::Image>>& bullets() const { return _bullets; }
    engine::Color activeColor() const { return _activeColor; }
    engine::Color disabledColor() const { return _disabledColor; }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Clear();

    engine::ObjectRef<engine::Transform> _bulletsContainer;
    engine::AssetRef<engine::Template> _bulletIcon;
    engine::Color _activeColor = engine::Color::White();
    engine::Color _disabledColor{0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<engine::Ref<engine::Image>> _bullets;
};

} // namespace game
