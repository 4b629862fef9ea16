/*
 * Keeps unsent event lines in a queue file and posts them in batches from a coroutine on the
 * world's scheduler. Enqueue appends at the end, while Run reads from the front, sends, and
 * removes those lines only after a successful post, so failed batches are tried again. The
 * coroutine can outlive the uploader, so both share the _alive flag, which must be checked after
 * every co_await before a member is touched.
 */
#include "engine/platform/AnalyticsUploader.h"

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/WebRequest.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Returns up to limit non-empty lines, oldest first, or none if the file cannot be opened.
// ReadBatch and DropSent both count lines through this function, so skipped blank lines cannot put
// their counts out of step.
std::vector<std::string> ReadLines(const std::filesystem::path& file, std::size_t limit) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; lines.size() < limit && std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace

// _queue is opened from the _queueFile member, so _queueFile must be declared before it in the
// class.
AnalyticsUploader::AnalyticsUploader(const std::filesystem::path& dataFolder, std::string endpoint,
                                     std::string key)
    : _queueFile(dataFolder / QUEUE_FILE), _queue(_queueFile), _endpoint(std::move(endpoint)),
      _key(std::move(key)), _alive(std::make_shared<bool>(true)) {
    if (!_queue.isOpen()) {
        Log::Error("Analytics: cannot open " + _queueFile.string());
    }
}

AnalyticsUploader::~AnalyticsUploader() {
    *_alive = false;
}

void AnalyticsUploader::Enqueue(const std::string& line) {
    if (!_queue.Append(line)) {
        Log::Error("Analytics: cannot write " + _queueFile.string());
    }
}

void AnalyticsUploader::Start(World& world, double intervalSeconds) {
    // The coroutine gets its own copy of the shared pointer, so the flag stays readable after the
    // uploader is gone. Each call starts another loop on the same queue, so call it once per
    // uploader.
    world.scheduler().Start(nullptr, Run(intervalSeconds, _alive));
}

std::size_t AnalyticsUploader::queued() const {
    return ReadLines(_queueFile, std::size_t(-1)).size();
}

AnalyticsUploader::Batch AnalyticsUploader::ReadBatch(const std::filesystem::path& queueFile,
                                                      std::size_t limit) {
    Batch batch;
    batch.body.assign(1, '[');
    for (const std::string& line : ReadLines(queueFile, limit)) {
        // Taken counts broken lines as well, because they have to leave the queue with the rest.
        // Three lines with the second broken give taken 3, broken 1, events 2 and a body of the
        // form [a,c].
        ++batch.taken;
        std::string error;
        const std::optional<nlohmann::json> event = JsonText::TryParse(line, error);
        if (!event || !event->is_object()) {
            ++batch.broken;
            continue;
        }
        // The count is still 0 for the first event, so no comma precedes it.
        batch.body += (batch.events++ ? "," : "") + line;
    }
    batch.body += "]";
    return batch;
}

// Every interval of unscaled time: the oldest lines, posted as a JSON array.
Routine AnalyticsUploader::Run(double intervalSeconds, std::shared_ptr<bool> alive) {
    while (*alive) {
        // The wait comes first, so the first post happens one interval after the start, and every
        // continue below leads back to a wait instead of a busy loop.
        co_await RealSeconds{intervalSeconds};
        if (!*alive) {
            co_return;
        }
        if (Reachability::internetReachability() == NetworkReachability::NotReachable) {
            continue;
        }
        Batch batch = ReadBatch(_queueFile, BATCH_LINES);
        if (batch.taken == 0) {
            continue;
        }
        // Lines that are not events are reported once, as they leave the queue.
        const auto dropBatch = [this, &batch] {
            DropSent(batch.taken);
            if (batch.broken > 0) {
                Log::Error("Analytics: dropped " + std::to_string(batch.broken) + " lines of " +
                           _queueFile.string() + " that are not events");
            }
        };
        // A batch of only broken lines is removed without a request; left in place, it would be
        // read again every interval and block the events behind it.
        if (batch.events == 0) {
            dropBatch();
            continue;
        }
        // Only the body is moved out; the counts in batch are still needed by dropBatch after the
        // reply.
        WebRequest request = WebRequest::Post(_endpoint, std::move(batch.body));
        if (!_key.empty()) {
            request.SetHeader("X-Api-Key", _key);
        }
        request.SetTimeout(20.0);
        request.Send();
        co_await request.Wait();
        // The uploader may have been destroyed during the request. Its batch then stays in the
        // queue file and is sent again by a later uploader on that file.
        if (!*alive) {
            co_return;
        }
        if (request.result() == WebRequest::Result::Success) {
            // Events queued during the request went to the end of the file, so its first lines are
            // still the ones just sent.
            dropBatch();
            ++_sentBatches;
            // _failing limits the log to one error per run of failures; a success arms it again.
            _failing = false;
        } else if (!_failing) {
            _failing = true;
            Log::Error("Analytics: cannot send events to " + SourceForLog(_endpoint) + ": " +
                       request.error() + "; they stay queued");
        }
    }
}

// The queue is rewritten beside itself and moved in, then reopened for appending.
void AnalyticsUploader::DropSent(std::size_t lines) {
    std::vector<std::string> rest = ReadLines(_queueFile, std::size_t(-1));
    rest.erase(rest.begin(), rest.begin() + std::ptrdiff_t(std::min(lines, rest.size())));
    std::filesystem::path temporary = _queueFile;
    temporary += ".new";
    {
        // The enclosing block closes the stream, flushing its text, before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : rest) {
            out << line << '\n';
        }
        if (!out) {
            Log::Error("Analytics: cannot write " + temporary.string());
            // The old queue file is still untouched here, so no event is lost, and the same batch
            // will be read again.
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, _queueFile, ec);
    if (ec) {
        Log::Error("Analytics: cannot write " + _queueFile.string() + ": " + ec.message());
    }
    // On POSIX systems a handle opened before the rename keeps pointing at the replaced file, and
    // lines appended through it would never be read.
    _queue = AppendFile(_queueFile);
}

} // namespace engine
