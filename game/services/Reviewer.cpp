#include "game/services/Reviewer.h"

#include "engine/platform/ReviewClient.h"
#include "game/util/Log.h"

#include <memory>

namespace game {

void Reviewer::AskReview() {
    Log::Info(ASK_LOG);
    StartRoutine(Review());
}

// Requests a review flow and, when the service gives one, launches it. A refusing service ends
// the routine without a word: the player is simply not asked.
// The waits capture by reference: the operations live in the routine itself.
engine::Routine Reviewer::Review() {
    engine::ReviewClient client;
    co_await engine::NextFrame{};
    std::shared_ptr<engine::ReviewClient::Operation> request = client.RequestReviewFlow();
    co_await engine::Until{[&request] { return request->isDone(); }};
    if (!request->error().empty()) {
        co_return;
    }
    std::shared_ptr<engine::ReviewClient::Operation> launch =
        client.LaunchReviewFlow(request->reviewInfo());
    co_await engine::Until{[&launch] { return launch->isDone(); }};
}

} // namespace game
