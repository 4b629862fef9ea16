#pragma once

#include <functional>
#include <string>

namespace game {

// One log hook of the record readers: receives one text.
using MetaLogHook = std::function<void(const std::string& text)>;

// The three log hooks of record reading and writing. They live with the reader, which already
// warns about type mismatches; Meta (game/config/sync) exposes the same hooks as Meta::LogError,
// Meta::LogWarn and Meta::LogDebug. By default each discards the text.
struct MetaLog {
    static MetaLogHook Error;
    static MetaLogHook Warn;
    static MetaLogHook Debug;

    // Calls the hook when it is set; an empty hook discards the text.
    static void Emit(const MetaLogHook& hook, const std::string& text) {
        if (hook) {
            hook(text);
        }
    }
};

} // namespace game
