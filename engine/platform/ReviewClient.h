#pragma once

#include "engine/platform/AppendFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The in-app review service as the game sees it: request a review flow, then launch it with the
// information the request gave. This local client answers each step on the frame after it was
// asked and records the steps in reviews.jsonl in the data folder (time, kind), so a run shows
// when the game asked for a rating.
class ReviewClient {
public:
    static constexpr const char* FILE_NAME = "reviews.jsonl";

    // One asynchronous step; done from the next frame on.
    class Operation {
    public:
        explicit Operation(std::uint64_t frame) : _frame(frame) {}
        bool isDone() const;
        const std::string& error() const { return _error; }     // empty on success
        const std::string& reviewInfo() const { return _info; } // what the launch needs

    private:
        friend class ReviewClient;
        std::uint64_t _frame; // the frame it was asked in
        std::string _error;
        std::string _info;
    };

    // Records into that folder's file; empty: calls are not recorded.
    static void SetRecordFolder(const std::filesystem::path& folder);
    // Makes every following request fail with this error (empty: succeed). For trying the game's
    // handling of a refusing service.
    static void SetFailure(std::string error);
    static int requestCount();
    static int launchCount();
    static void Reset();

    std::shared_ptr<Operation> RequestReviewFlow();
    // Fails when the information does not come from a successful request.
    std::shared_ptr<Operation> LaunchReviewFlow(const std::string& reviewInfo);

private:
    static void Record(const std::string& kind, const std::string& error);
};

} // namespace engine
