#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/LegalLinks.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The privacy window of the settings: the privacy policy and the terms of use, each opened in
// the system's browser from the addresses of the game's legal links.
class GDPRWindow : public StackedWindow<ParameterlessWindow> {
public:
    // Opens one of the pages; false (with an error line) when it could not be opened.
    bool OpenPrivacyPolicy();
    bool OpenTermsOfUse();

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;

private:
    void OnCloseClicked() { Close(); }
    void OnPrivacyClicked() { OpenPrivacyPolicy(); }
    void OnTermsClicked() { OpenTermsOfUse(); }

    engine::ObjectRef<engine::Button> _closeButton;
    engine::ObjectRef<engine::Button> _privacyButton;
    engine::ObjectRef<engine::Button> _termsButton;
    engine::AssetRef<LegalLinks> _links; // "Data/LegalLinks"
};

} // namespace game
