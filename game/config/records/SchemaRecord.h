#pragma once

#include "game/config/reader/MsgPackQuickReader.h"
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
    // Reads the whole record, as Meta::Sync would read it from a MsgPackDataReader over the same
    // bytes, when every field has a shape the quick reader takes; the record is reset first.
    // False otherwise: the record is then partly read and must be read again with Meta::Sync,
    // which resets it before reading its fields (a read that fails leaves it undefined, as
    // always).
    virtual bool ReadQuick(MsgPackQuickReader& in) {
        (void)in;
        return false;
    }

    bool operator==(const SchemaRecord&) const = default;
};

} // namespace game
