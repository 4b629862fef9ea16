#pragma once

#include "game/config/records/FieldVisitor.h"
#include "game/config/records/RecordType.h"
#include "game/config/sync/BaseMetaStruct.h"

namespace game {

// The common face of the generated configuration record types: besides synchronising its fields
// (IMetaStruct), a record names its type and lets a FieldVisitor walk its fields by name.
class SchemaRecord : public BaseMetaStruct {
public:
    virtual const RecordType& recordType() const = 0;
    // Calls the visitor once per field, in the order of the record's array.
    virtual void VisitFields(FieldVisitor& visitor) = 0;

    bool operator==(const SchemaRecord&) const = default;
};

} // namespace game
