#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/catalogue/ShopConfig.h"
#include "game/ui/screens/ShopSubWindow.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/screens/TabItem.h"
#include "game/ui/screens/VehiclePreviewObject.h"
#include "game/ui/windows/Window.h"

#include <memory>
#include <vector>

namespace game {

// The shop: a tab per sub-window of the catalogue, the player's coins, and the open
// sub-window's active vehicle turning in the preview. Built once per instance; the close button
// closes it and brings the main window back.
class Shop : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* MUSIC = "ShopBgr";

    Shop() = default;
    Shop(const Shop& other); // designer settings only

    // A sub-window with its tab.
    struct WindowWithTab {
        engine::Ref<TabItem> _tab;
        engine::Ref<ShopSubWindow> _subWindow;
        void SetState(bool on) const;
        const Item* GetActiveItem() const;
    };

    void SyncCoinsCounter();
    void SetCurrentOpenedWindow(int index);
    int currentOpenedWindow() const { return _currentOpenedWindow; }
    const std::vector<WindowWithTab>& subWindows() const { return _subWindows; }
    VehiclePreviewObject* preview() const { return _vehiclePreview.get(); }
    // The shop's catalogue; tests and scenes may give their own before the window is built.
    static std::shared_ptr<const ShopConfig>& ConfigOverride();

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void UpdatePreview();
    void OnItemBought();
    void CloseClicked();
    void AfterClose(Window& window);
    engine::Routine OpenFirstLater();

    engine::AssetRef<engine::Template> _tabTemplate;
    engine::AssetRef<engine::Template> _previewTemplate;
    engine::ObjectRef<engine::GameObject> coinsContainer;
    engine::ObjectRef<engine::Text> coinsText;
    engine::ObjectRef<engine::GameObject> tabsContainer;
    engine::ObjectRef<engine::GameObject> _subWindowsContainer;
    engine::ObjectRef<engine::Button> _closeButton;

    engine::Ref<VehiclePreviewObject> _vehiclePreview;
    std::shared_ptr<const ShopConfig> _config;
    std::vector<WindowWithTab> _subWindows;
    int _currentOpenedWindow = -1;
};

} // namespace game
