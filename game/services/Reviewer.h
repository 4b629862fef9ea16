#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace game {

// Asks the platform's in-app review service for a rating prompt. The game calls AskReview on the
// scene's first live Reviewer (`Reviewer::instance()`).
class Reviewer : public engine::Component, public engine::Singleton<Reviewer> {
public:
    static constexpr const char* ASK_LOG = "AskReview requested";

    // Logs the request and starts the review routine.
    void AskReview();

private:
    engine::Routine Review();
};

} // namespace game
