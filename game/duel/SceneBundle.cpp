/*
 * Loads the configuration bundle for a scene that starts without one and installs it as the
 * game's. The pointer returned to the loader is what the release later compares, to tell its own
 * bundle from another's.
 */
#include "game/duel/SceneBundle.h"

#include "engine/assets/Assets.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/duel/DuelDirector.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

std::shared_ptr<Configs> LoadSceneBundle(const std::string& who) {
    if (Configs::Game() != nullptr || !engine::Assets::Exists(DuelDirector::BUNDLE_PATH)) {
        return nullptr;
    }
    try {
        auto configs = std::make_shared<Configs>();
        configs->Load(
            std::make_unique<BufferStream>(engine::Assets::ReadBytes(DuelDirector::BUNDLE_PATH)));
        // Installed only after Load has succeeded, so a broken bundle is not left set.
        Configs::SetGame(configs);
        return configs;
    } catch (const std::exception& e) {
        Log::Error(who + ": the configuration bundle was not loaded: " + e.what());
        return nullptr;
    }
}

void ReleaseSceneBundle(const std::shared_ptr<Configs>& own) {
    // A null pointer means nothing was loaded here, so whatever bundle is set stays.
    if (own && Configs::Game() == own.get()) {
        Configs::SetGame(nullptr);
    }
}

} // namespace game
