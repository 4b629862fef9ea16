/*
 * Lets the player change sound and vibration and reach the GDPR window, while the main window's
 * animations are paused. The stored Settings are the source of truth: ShowSwitches copies them
 * into the check boxes at init and on each show, and the change handlers write back only a real
 * difference. OnShowed and OnHided form a pair that stops the main window's animations and starts
 * them again.
 */
#include "game/ui/screens/MenuWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Reflect.h"
#include "game/persistence/Settings.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationHelper.h"
#include "game/ui/screens/ButtonBinding.h"
#include "game/ui/screens/GDPRWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/windows/WindowsController.h"

namespace game {

namespace {

CheckboxState StateOf(bool on) {
    return on ? CheckboxState::Active : CheckboxState::Inactive;
}

} // namespace

void MenuWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("closeButton", _closeButton);
    r.Field("hiddenButtons", _hiddenButtons);
    r.Field("gdprButton", _gdprButton);
    r.Field("soundCheckBox", _soundCheckBox);
    r.Field("vibrationCheckBox", _vibrationCheckBox);
    r.Field("ccpaCheckBox", _ccpaCheckBox);
    r.Field("versionText", _versionText);
}

void MenuWindow::OnInit() {
    BindClick(_closeButton.get(), this, &MenuWindow::OnCloseClicked);
    BindClick(_gdprButton.get(), this, &MenuWindow::OnGdprClicked);
    // On the first init this runs before the handlers are bound, so filling in the boxes cannot
    // reach them.
    ShowSwitches();
    if (CheckBox* sound = _soundCheckBox.get()) {
        // Remove before Add keeps one handler per box if init runs again.
        sound->OnChangeState.Remove(this, &MenuWindow::OnSoundChanged);
        sound->OnChangeState.Add(this, &MenuWindow::OnSoundChanged);
    }
    if (CheckBox* vibration = _vibrationCheckBox.get()) {
        vibration->OnChangeState.Remove(this, &MenuWindow::OnVibrationChanged);
        vibration->OnChangeState.Add(this, &MenuWindow::OnVibrationChanged);
    }
    // This box is switched off, locked and hidden, and gets no change handler, so it never touches
    // the settings.
    if (CheckBox* ccpa = _ccpaCheckBox.get()) {
        ccpa->SetState(CheckboxState::Inactive);
        ccpa->SetInterractible(false);
        ccpa->gameObject().SetActive(false);
    }
    if (engine::GameObject* hidden = _hiddenButtons.get()) {
        hidden->SetActive(false);
    }
    // A trailing dot after the version number marks the reverse A/B test group on screen.
    if (engine::LocalizedText* version = _versionText.get()) {
        version->SetParameter("VERSION_NUMBER", engine::Application::version() +
                                                    (Settings::ReverseABTestGroup ? "." : ""));
    }
}

void MenuWindow::OnDestroy() {
    UnbindClick(_closeButton.get(), this, &MenuWindow::OnCloseClicked);
    UnbindClick(_gdprButton.get(), this, &MenuWindow::OnGdprClicked);
    if (CheckBox* sound = _soundCheckBox.get()) {
        sound->OnChangeState.Remove(this, &MenuWindow::OnSoundChanged);
    }
    if (CheckBox* vibration = _vibrationCheckBox.get()) {
        vibration->OnChangeState.Remove(this, &MenuWindow::OnVibrationChanged);
    }
}

// The switches show the stored settings each time, whoever changed them last.
void MenuWindow::ShowSwitches() {
    if (CheckBox* sound = _soundCheckBox.get()) {
        // Should setting the state raise OnChangeState, the handler finds box and setting in
        // agreement and does not flip the setting.
        sound->SetState(StateOf(Settings::SoundIsActive));
    }
    if (CheckBox* vibration = _vibrationCheckBox.get()) {
        vibration->SetState(StateOf(Settings::VibrationIsActive));
    }
}

void MenuWindow::OnShowed() {
    ShowSwitches();
    SetMainWindowAnimations(false);
}

void MenuWindow::OnHided() {
    SetMainWindowAnimations(true);
}

// Does nothing when there is no controller above this window or it has no main window to give.
void MenuWindow::SetMainWindowAnimations(bool active) {
    if (auto* windows = GetComponentInParent<WindowsController>(true)) {
        if (MainWindow* main = windows->GetWindow<MainWindow>()) {
            main->SetAnimationsState(active);
        }
    }
}

void MenuWindow::OnGdprClicked() {
    if (auto* windows = GetComponentInParent<WindowsController>(true)) {
        windows->ShowWindow<GDPRWindow>();
    }
}

// The switch flips the stored setting only when the two disagree, so they can never drift
// apart; the sound takes effect on every source at once.
void MenuWindow::OnSoundChanged(CheckboxState state) {
    const bool on = state == CheckboxState::Active;
    // Settings offers a flip rather than a set, hence the comparison: a box turned Inactive while
    // sound is on flips it, and a repeated Inactive leaves it off.
    if (on != Settings::SoundIsActive) {
        Settings::SoundToggle();
    }
    if (AudioManager* audio = AudioManager::instance()) {
        // Called after the setting has its new value, and also when nothing was flipped, unlike
        // the vibration handler, which returns early.
        audio->Toggle();
    }
}

// Switching vibration off also stops a pattern that is still running: afterwards the gate
// would refuse the cancel.
void MenuWindow::OnVibrationChanged(CheckboxState state) {
    const bool on = state == CheckboxState::Active;
    if (on == Settings::VibrationIsActive) {
        return;
    }
    if (!on) {
        VibrationHelper::Cancel();
    }
    Settings::VibrationToggle();
}

} // namespace game
