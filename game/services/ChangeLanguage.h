#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The language chooser on a drop-down list: lists every language the translations offer, in
// their order, with the current one chosen; choosing one makes it the game's language. The
// active item shows the current language's translated name and its flag.
class ChangeLanguage : public engine::Component {
public:
    engine::ObjectRef<engine::Text> activeItemText;
    engine::ObjectRef<engine::Image> activeItemImage;

    void OnEnable() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    void OnLanguageSelected(int index);
    void RefreshActiveItem();
};

} // namespace game
