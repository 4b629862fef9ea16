#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// The parts that are known, joined by ": ".
std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& reason) {
    std::string text;
    for (const std::string* part : {&file, &objectPath, &field, &reason}) {
        if (part->empty()) {
            continue;
        }
        if (!text.empty()) {
            text += ": ";
        }
        text += *part;
    }
    return text;
}

} // namespace

// Keeps each part for callers that sort or filter faults, and the joined text for the log.
AssetError::AssetError(std::string file, std::string objectPath, std::string field,
                       std::string reason)
    : std::runtime_error(Compose(file, objectPath, field, reason)), _file(std::move(file)),
      _objectPath(std::move(objectPath)), _field(std::move(field)), _reason(std::move(reason)) {}

} // namespace engine
