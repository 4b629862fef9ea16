/*
 * Starts the three log hooks as no-ops that discard their text.
 */
#include "game/config/reader/MetaLog.h"

namespace game {

MetaLogHook MetaLog::Error = [](const std::string&) {};
MetaLogHook MetaLog::Warn = [](const std::string&) {};
MetaLogHook MetaLog::Debug = [](const std::string&) {};

} // namespace game
