// Arbitrary text as a record source of the bundle tool. A source that packs must dump to JSON
// that packs again to the same record bytes: what designers write and what the dump shows can
// never drift apart.

#include "game/config/bundle/BundleBuilder.h"
#include "game/config/records/ConfBase.h"
#include "tools/bundle/RecordJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json source =
        nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (source.is_discarded()) {
        return 0;
    }
    std::unique_ptr<game::SchemaRecord> record;
    try {
        record = tools::RecordFromJson(source, "fuzz.conf.js");
    } catch (const tools::SourceError&) {
        return 0;
    }
    const std::vector<std::uint8_t> bytes = game::BundleBuilder::EncodeRecord(*record);

    nlohmann::json dumped = nlohmann::json::parse(tools::RecordToJson(*record, 0));
    dumped["$class"] = std::string(record->recordType().name);
    std::unique_ptr<game::SchemaRecord> again = tools::RecordFromJson(dumped, "dumped.conf.js");
    if (game::BundleBuilder::EncodeRecord(*again) != bytes) {
        std::abort(); // the dump printed something that packs differently
    }
    return 0;
}
