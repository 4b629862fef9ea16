/*
 * Shows the level map by having its MapContainer rebuild the blocks on each show, and offers an
 * interstitial when the map is hidden.
 */
#include "game/ui/screens/MapWindow.h"

#include "engine/core/Reflect.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/persistence/Settings.h"
#include "game/services/ADsManager.h"
#include "game/ui/screens/ButtonBinding.h"

namespace game {

namespace {
const char* OPENED_EVENT = "UI:Opened:Map";
const char* INTERSTITIAL_PLACEMENT = "map";
} // namespace

void MapWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("mapContainer", _mapContainer);
    r.Field("closeButton", _closeButton);
}

void MapWindow::OnInit() {
    // Tied to init, so showing the window again without a new init sends no further event.
    engine::AnalyticsClient::Shared().AddDesignEvent(OPENED_EVENT);
    BindClick(_closeButton.get(), this, &MapWindow::OnCloseClicked);
}

void MapWindow::OnDestroy() {
    UnbindClick(_closeButton.get(), this, &MapWindow::OnCloseClicked);
}

void MapWindow::OnShowed() {
    if (MapContainer* container = _mapContainer.get()) {
        container->Build();
    }
}

void MapWindow::OnHided() {
    ADsManager* ads = ADsManager::Instance();
    // The player's setting is checked as well as a loaded ad, so either one can rule the
    // interstitial out.
    if (ads && ads->HasInter() && Settings::InterIsEnabled()) {
        ads->ShowInter(INTERSTITIAL_PLACEMENT);
    }
}

} // namespace game
