// Arbitrary bytes as the analytics queue file. The next batch's body must be a JSON array of
// exactly its events, objects each; the batch takes at most a batch of lines and stands for every
// line it takes, events or not, so that the queue always drains.

#include "engine/platform/AnalyticsUploader.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::path("/dev/shm").append("rushline-queue-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const engine::AnalyticsUploader::Batch batch = engine::AnalyticsUploader::ReadBatch(file, 7);
    std::filesystem::remove(file);
    const nlohmann::json body = nlohmann::json::parse(batch.body, nullptr, false);
    if (body.is_discarded() || !body.is_array() || body.size() != batch.events || batch.taken > 7 ||
        batch.taken != batch.events + batch.broken) {
        std::abort();
    }
    for (const nlohmann::json& event : body) {
        if (!event.is_object()) {
            std::abort();
        }
    }
    return 0;
}
