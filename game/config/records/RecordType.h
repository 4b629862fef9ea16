#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace game {

class SchemaRecord;

// What the configuration data knows about one record type: its name, its class id (the CRC-32
// of the name, low 28 bits), the type it derives from and how to make an empty one. There is one
// per type (T::StaticType()), so types compare by address.
struct RecordType {
    std::string_view name;
    std::uint32_t classId;
    const RecordType* base;                    // nullptr for ConfBase, ConfVec3 and ConfNewsItem
    std::unique_ptr<SchemaRecord> (*create)(); // a new record with every field empty
    // The same, made with its shared owner in one allocation (the container keeps records so).
    std::shared_ptr<SchemaRecord> (*createShared)();

    // True when this type is other or derives from it.
    bool IsA(const RecordType& other) const {
        for (const RecordType* t = this; t != nullptr; t = t->base) {
            if (t == &other) {
                return true;
            }
        }
        return false;
    }
};

} // namespace game
