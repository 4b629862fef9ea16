/*
 * Wires the privacy window's buttons and opens the pages whose addresses LegalLinks holds. Binding
 * in OnInit and unbinding in OnDestroy must name the same button and method pairs, so a new button
 * belongs in both.
 */
#include "game/ui/screens/GDPRWindow.h"

#include "engine/core/Reflect.h"
#include "engine/platform/UrlOpener.h"
#include "game/ui/screens/ButtonBinding.h"
#include "game/util/Log.h"

namespace game {

namespace {

// The opener refuses anything but http(s) and names the address it refused.
bool OpenPage(const LegalLinks* links, const std::string LegalLinks::*page, const char* what) {
    // Unassigned links are logged with the page that was wanted and count as not opened.
    if (!links) {
        Log::Error(std::string("Privacy window: no legal links to open the ") + what);
        return false;
    }
    // The pointer to member picks which address to read, so one helper serves both pages.
    return engine::UrlOpener::Open(links->*page);
}

} // namespace

void GDPRWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("closeButton", _closeButton);
    r.Field("privacyButton", _privacyButton);
    r.Field("termsButton", _termsButton);
    r.Field("links", _links);
}

void GDPRWindow::OnInit() {
    BindClick(_closeButton.get(), this, &GDPRWindow::OnCloseClicked);
    BindClick(_privacyButton.get(), this, &GDPRWindow::OnPrivacyClicked);
    BindClick(_termsButton.get(), this, &GDPRWindow::OnTermsClicked);
}

// The buttons' click events must not keep a listener that points at a destroyed window.
void GDPRWindow::OnDestroy() {
    UnbindClick(_closeButton.get(), this, &GDPRWindow::OnCloseClicked);
    UnbindClick(_privacyButton.get(), this, &GDPRWindow::OnPrivacyClicked);
    UnbindClick(_termsButton.get(), this, &GDPRWindow::OnTermsClicked);
}

bool GDPRWindow::OpenPrivacyPolicy() {
    return OpenPage(_links.get(), &LegalLinks::privacyPolicy, "privacy policy");
}

bool GDPRWindow::OpenTermsOfUse() {
    return OpenPage(_links.get(), &LegalLinks::termsOfUse, "terms of use");
}

} // namespace game
