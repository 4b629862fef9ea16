/*
 * Answers review requests and launches locally, with its state in one function-level static shared
 * by every ReviewClient object. A request hands back either the configured failure or a fixed info
 * string, and a launch succeeds only when given that same string. Both outcomes are settled at
 * call time; the frame number in the Operation only delays when isDone reports them. Request and
 * launch both end in Record, which writes a line if a file is open.
 */
#include "engine/platform/ReviewClient.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct ReviewState {
    AppendFile file;
    std::string failure;
    int requests = 0;
    int launches = 0;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

constexpr const char* REVIEW_INFO = "local-review-flow";

} // namespace

// Strict comparison: an operation asked in frame 10 is pending throughout frame 10 and done from
// frame 11.
bool ReviewClient::Operation::isDone() const {
    return Time::frameCount() > _frame;
}

void ReviewClient::SetRecordFolder(const std::filesystem::path& folder) {
    ReviewState& state = State();
    state.file = folder.empty() ? AppendFile() : AppendFile(folder / FILE_NAME);
    if (!folder.empty() && !state.file.isOpen()) {
        Log::Error("Review: cannot open " + (folder / FILE_NAME).string());
    }
}

void ReviewClient::SetFailure(std::string error) {
    State().failure = std::move(error);
}

int ReviewClient::requestCount() {
    return State().requests;
}

int ReviewClient::launchCount() {
    return State().launches;
}

void ReviewClient::Reset() {
    ReviewState& state = State();
    state.file = AppendFile();
    state.failure.clear();
    state.requests = 0;
    state.launches = 0;
}

// Asks for a review flow; the answer carries the information to launch it with.
std::shared_ptr<ReviewClient::Operation> ReviewClient::RequestReviewFlow() {
    ReviewState& state = State();
    ++state.requests;
    auto operation = std::make_shared<Operation>(Time::frameCount());
    // A copy, so a later SetFailure leaves operations already handed out unchanged. On failure the
    // info stays empty, which a launch then rejects.
    operation->_error = state.failure;
    if (operation->_error.empty()) {
        operation->_info = REVIEW_INFO;
    }
    Record("request", operation->_error);
    return operation;
}

// Shows the rating prompt of a requested flow.
std::shared_ptr<ReviewClient::Operation>
ReviewClient::LaunchReviewFlow(const std::string& reviewInfo) {
    ReviewState& state = State();
    auto operation = std::make_shared<Operation>(Time::frameCount());
    if (reviewInfo != REVIEW_INFO) {
        operation->_error = "no review flow was requested";
    } else {
        // Refused launches are recorded but not counted, whereas requestCount includes failed
        // requests.
        ++state.launches;
    }
    Record("launch", operation->_error);
    return operation;
}

void ReviewClient::Record(const std::string& kind, const std::string& error) {
    AppendFile& file = State().file;
    if (!file.isOpen()) {
        return;
    }
    nlohmann::json line{{"time", Clock::Format(Clock::Now())}, {"kind", kind}};
    if (!error.empty()) {
        line["error"] = error;
    }
    file.Append(line.dump());
}

} // namespace engine
