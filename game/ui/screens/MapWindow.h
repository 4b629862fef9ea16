#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/MapContainer.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The level map: the blocks of ten levels around the player's, built afresh each time it is
// shown. Leaving it is a moment for an interstitial, when one is ready and allowed.
class MapWindow : public StackedWindow<ParameterlessWindow> {
public:
    MapContainer* container() const { return _mapContainer.get(); }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void OnCloseClicked() { Close(); }

    engine::ObjectRef<MapContainer> _mapContainer;
    engine::ObjectRef<engine::Button> _closeButton;
};

} // namespace game
