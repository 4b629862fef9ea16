/*
 * Copies the remote flags and groups into the static Settings fields one after another, then logs
 * the raw content and several of the stored fields. The log lines read Settings back rather than
 * the remote object, so they show the values now in force, kept defaults included.
 */
#include "game/services/RemoteConfigHandler.h"

#include "engine/core/Application.h"
#include "engine/platform/RemoteConfig.h"
#include "game/persistence/Settings.h"
#include "game/util/Log.h"

namespace game {

// Each remote value is read as a string; an absent one keeps the current setting, except
// "ConAppVer" ("9999") and "CrossPromo" (off), which have fixed defaults.
void ApplyRemoteConfigs(const engine::RemoteConfig& remote) {
    Settings::IdfaPopState = remote.GetValueAsString("IdfaPopState", Settings::IdfaPopState);
    Settings::ABTestIdfa = remote.GetValueAsString("ABTestIdfa", Settings::ABTestIdfa);
    // The current flag is passed as "1" or "0" so that an absent value compares back to the same
    // flag. A value that is present switches it on only when it is exactly "1": "true" gives
    // false.
    Settings::ConfigIntersState =
        remote.GetValueAsString("InterState", Settings::ConfigIntersState ? "1" : "0") == "1";
    Settings::ABTestInters = remote.GetValueAsString("ABTestInters", Settings::ABTestInters);
    Settings::ConfigNetState =
        remote.GetValueAsString("NetState", Settings::ConfigNetState ? "1" : "0") == "1";
    Settings::ABTestNet = remote.GetValueAsString("ABTestNet", Settings::ABTestNet);
    // The default here is a constant and not the current setting, so an update without this value
    // also replaces what an earlier update stored.
    Settings::ConAppVer = remote.GetValueAsString("ConAppVer", "9999");
    Settings::CrossPromoIsActive = remote.GetValueAsString("CrossPromo", "0") == "1";

    Log::Info("Remote configs initialized : " + remote.ContentAsString());
    Log::Info("IdfaPopState : " + Settings::IdfaPopState);
    Log::Info("ConAppVer : " + Settings::ConAppVer);
    Log::Info(std::string("CrossPromoIsActive : ") +
              (Settings::CrossPromoIsActive ? "True" : "False"));
    Log::Info("ABTestIdfa : " + Settings::ABTestIdfa);
    Log::Info("ABTestInters : " + Settings::ABTestInters);
    Log::Info("ABTestNet : " + Settings::ABTestNet);
    Log::Info("Version: " + engine::Application::version());
}

} // namespace game
