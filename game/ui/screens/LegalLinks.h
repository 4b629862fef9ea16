#pragma once

#include "engine/assets/DataAsset.h"

#include <string>

namespace game {

// Where the privacy policy and the terms of use are published: settings of the game's content
// ("Data/LegalLinks"), not text in the code, so that the publisher changes them without a
// build. Both must be https:// addresses; another is the asset's error when it is read, so the
// content check finds it before a player could follow it.
class LegalLinks : public engine::DataAsset {
public:
    static constexpr const char* ASSET_PATH = "Data/LegalLinks";

    std::string privacyPolicy;
    std::string termsOfUse;

    void Reflect(engine::Reflector& r) override;
};

} // namespace game
