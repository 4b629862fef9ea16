#pragma once

#include "engine/core/Routine.h"
#include "engine/platform/AppendFile.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class World;

// Sends the analytics events to the service's endpoint in batches, from an offline queue: each
// event line is also appended to "analytics-queue.jsonl" in the data folder, and a routine posts
// the oldest lines as one JSON array every interval while the internet is reachable. Lines leave
// the queue only when the endpoint accepted them, so a failed post or a killed game loses
// nothing. The endpoint must be https:// (http:// only on the loopback); the key goes in the
// "X-Api-Key" header and never into a log line or a file.
class AnalyticsUploader {
public:
    static constexpr const char* QUEUE_FILE = "analytics-queue.jsonl";
    static constexpr std::size_t BATCH_LINES = 100;

    AnalyticsUploader(const std::filesystem::path& dataFolder, std::string endpoint,
                      std::string key);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Enqueue(const std::string& line);
    void Start(World& world, double intervalSeconds); // the posting routine on that world
    std::size_t queued() const;                       // lines waiting in the queue file
    int sentBatches() const { return _sentBatches; }

    // The next post from a queue file: its oldest lines, up to `limit`, of which the events (the
    // lines that are JSON objects) make the body, a JSON array. A line that is not an event (one
    // cut short by a killed game, or two glued together) is left out of the body but counts as
    // taken, so that it leaves the queue with the batch instead of making every post malformed.
    struct Batch {
        std::string body;       // "[event,event,...]"
        std::size_t taken = 0;  // lines of the queue the batch stands for
        std::size_t events = 0; // lines in the body
        std::size_t broken = 0; // lines left out: taken - events
    };
    static Batch ReadBatch(const std::filesystem::path& queueFile, std::size_t limit = BATCH_LINES);

private:
    Routine Run(double intervalSeconds, std::shared_ptr<bool> alive);
    void DropSent(std::size_t lines); // rewrites the queue without its first lines

    std::filesystem::path _queueFile;
    AppendFile _queue;
    std::string _endpoint;
    std::string _key;
    bool _failing = false; // the last post failed: the next failure is not logged again
    int _sentBatches = 0;
    std::shared_ptr<bool> _alive;
};

} // namespace engine
