// Arbitrary remote configuration text through the values and the handler that copies them into
// the player settings. Whatever arrives, nothing may crash, the content must read back as a JSON
// object of strings, and the two switches it sets must be exactly "is the text 1".

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfig.h"
#include "game/persistence/Settings.h"
#include "game/services/RemoteConfigHandler.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStdout(false);
        return true;
    }();
    (void)quiet;
    // The log keeps its history: cleared after every input, however it ends, so that memory
    // kept from one input to the next does not turn libFuzzer's leak check off.
    struct ClearHistory {
        ~ClearHistory() { engine::Log::ClearHistory(); }
    } clearHistory;
    game::Settings::Reset();
    engine::RemoteConfig remote;
    remote.Deliver(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!remote.isReady()) {
        return 0;
    }
    game::ApplyRemoteConfigs(remote);
    const auto content = nlohmann::json::parse(remote.ContentAsString(), nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        std::abort();
    }
    for (const auto& [key, value] : content.items()) {
        if (!value.is_string()) {
            std::abort();
        }
    }
    if (game::Settings::CrossPromoIsActive != (remote.GetValueAsString("CrossPromo", "0") == "1")) {
        std::abort();
    }
    if (game::Settings::ConfigNetState != (remote.GetValueAsString("NetState", "1") == "1")) {
        std::abort();
    }
    return 0;
}
