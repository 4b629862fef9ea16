#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/CheckBox.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The settings window: the sound and vibration switches (stored at once, taking effect at
// once), the language, the privacy window and the game's version. While it is open the main
// window's animations rest.
//
// The CCPA box stays hidden and off, as does the group of buttons the window keeps hidden.
class MenuWindow : public StackedWindow<ParameterlessWindow> {
public:
    CheckBox* soundCheckBox() const { return _soundCheckBox.get(); }
    CheckBox* vibrationCheckBox() const { return _vibrationCheckBox.get(); }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void OnCloseClicked() { Close(); }
    void OnGdprClicked();
    void OnSoundChanged(CheckboxState state);
    void OnVibrationChanged(CheckboxState state);
    void ShowSwitches();
    void SetMainWindowAnimations(bool active);

    engine::ObjectRef<engine::Button> _closeButton;
    engine::ObjectRef<engine::GameObject> _hiddenButtons;
    engine::ObjectRef<engine::Button> _gdprButton;
    engine::ObjectRef<CheckBox> _soundCheckBox;
    engine::ObjectRef<CheckBox> _vibrationCheckBox;
    engine::ObjectRef<CheckBox> _ccpaCheckBox;
    engine::ObjectRef<engine::LocalizedText> _versionText; // "VERSION_NUMBER"
};

} // namespace game
