/*
 * Declares a tab with two looks that leaves the choice between them to its user. A press raises
 * OnClick but does not change the tab; whoever listens calls SetActiveState on the tabs concerned.
 */
#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <glm/vec2.hpp>
#include <string>

namespace game {

// A tab of the shop: it opens its sub-window, and the active tab stands half as tall again.
class TabItem : public engine::Component {
public:
    // Raised by a press on an inactive tab only.
    engine::Event<> OnClick;

    void SetActiveState(bool on);
    bool isActive() const { return _active; }
    void SetPictures(const std::string& active, const std::string& inactive);
    void SetTitle(const std::string& term);
    engine::Button* button() const { return _button.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Clicked();

    engine::ObjectRef<engine::Image> _activeIcon, _inactiveIcon;
    engine::ObjectRef<engine::Button> _button;
    engine::ObjectRef<engine::GameObject> _activeObject, _inactiveObject;
    engine::ObjectRef<engine::GameObject> _title; // a LocalizedText
    // The size of the inactive tab, read in Awake.
    glm::vec2 _defaultSize{0.0f};
    // Both the look and whether a press is ignored follow this flag.
    bool _active = false;
};

} // namespace game
