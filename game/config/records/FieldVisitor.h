#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SchemaRecord;
class RecordList;

// Walks the fields of a record by name, in the order of its array (inherited fields first), one
// call per field with the kind of the field in the method's name. Tools fill records from JSON and
// print them back through it without knowing the record types; the references may be changed.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void VisitInt32(std::string_view name, std::int32_t& value) = 0;
    virtual void VisitUInt32(std::string_view name, std::uint32_t& value) = 0;
    virtual void VisitFloat(std::string_view name, float& value) = 0;
    virtual void VisitBool(std::string_view name, bool& value) = 0;
    virtual void VisitString(std::string_view name, std::string& value) = 0;
    // A nested record; record.recordType() tells which, record.VisitFields walks into it.
    virtual void VisitRecord(std::string_view name, SchemaRecord& record) = 0;
    virtual void VisitInt32List(std::string_view name, std::vector<std::int32_t>& list) = 0;
    virtual void VisitFloatList(std::string_view name, std::vector<float>& list) = 0;
    virtual void VisitStringList(std::string_view name, std::vector<std::string>& list) = 0;
    // A list of records of one type (list.elementType()).
    virtual void VisitRecordList(std::string_view name, RecordList& list) = 0;
};

} // namespace game
