#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/catalogue/ShopConfig.h"
#include "game/ui/screens/ItemIcon.h"

#include <utility>
#include <vector>

namespace game {

class Save;

// One row of offers in a sub-window of the shop: an icon per offer, the icon template chosen by
// the item's grade.
class ItemList : public engine::Component {
public:
    engine::Event<const ShopItem&> OnItemClick;

    // Builds the row's icons afresh for the row's offers, then shows their states.
    void FillInItems(const ShopTabConfig& config);
    void UpdateStates(const Save& save);
    // The icon that shows this offer, or null.
    ItemIcon* IconOf(const ShopItem& offer) const;
    // The offers and their icons, in order.
    const std::vector<std::pair<const ShopItem*, engine::Ref<ItemIcon>>>& container() const {
        return _container;
    }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void OnIconClicked(ItemIcon& icon);

    std::vector<engine::AssetRef<engine::Template>> _itemIconPrefs; // by grade
    engine::ObjectRef<engine::GameObject> _itemsContainer;
    const ShopTabConfig* _config = nullptr;
    std::vector<std::pair<const ShopItem*, engine::Ref<ItemIcon>>> _container;
};

} // namespace game
