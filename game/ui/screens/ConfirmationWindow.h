#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <functional>
#include <string>

namespace game {

// A question with a confirm button: shown with what confirming does. Only the callback of the
// latest show is bound, so a window shown again while up never runs an older action as well;
// confirming runs it and hides the window, and hiding drops it.
class ConfirmationWindow : public StackedWindow<ParameterWindow<std::function<void()>>> {
public:
    void ChangeMessage(const std::string& text);
    void ChangeConfirmText(const std::string& text);

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowWith(std::function<void()> onConfirm) override;
    void OnHided() override;

private:
    void OnCloseClicked() { Hide(); }

    engine::ObjectRef<engine::Button> _closeButton;
    engine::ObjectRef<engine::Button> _confirmButton;
    engine::ObjectRef<engine::Text> _messageText;
    engine::ObjectRef<engine::Text> _confirmText; // the confirm button's label
};

} // namespace game
