#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// One chest of the chests window: closed, or open with its prize written inside and its
// opening effect shown.
class ChestView : public engine::Component {
public:
    void SetCloseView();
    void SetOpenView(const std::string& text);
    bool IsOpen() const { return _isOpen; }
    engine::Button* button() const { return _button.get(); } // the chest takes the tap

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::Image> _icon;
    engine::ObjectRef<engine::GameObject> _openVFX;
    engine::ObjectRef<engine::Text> _message; // inside its label object
    engine::ObjectRef<engine::Button> _button;
    std::string _closedIcon; // pictures
    std::string _openedIcon;
    bool _isOpen = false;
};

} // namespace game
