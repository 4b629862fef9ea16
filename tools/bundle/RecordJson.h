#pragma once

#include "game/config/records/RecordType.h"
#include "game/config/records/SchemaRecord.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tools {

// A record source that cannot become a record; the text names the file and the field.
class SourceError : public std::runtime_error {
public:
    explicit SourceError(const std::string& text) : std::runtime_error(text) {}
};

// Makes the record that a source object describes: "$class" names the record type, the other
// members are its fields by name; nested records are objects, lists arrays, and a field left out
// keeps its empty value. file is only used in error texts.
std::unique_ptr<game::SchemaRecord> RecordFromJson(const nlohmann::json& source,
                                                   std::string_view file);

// The record as a JSON object of every field in schema order, at the given indentation. Floats
// are written in their shortest form that reads back to the same 32-bit value; infinities and
// NaN, which JSON lacks, as the strings "inf", "-inf" and "nan" (which the sources accept too).
std::string RecordToJson(game::SchemaRecord& record, int indent);

} // namespace tools
