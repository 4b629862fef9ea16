#pragma once

// To declare a record type ConfX, derive it from RecordOf<ConfX, ConfBase> (RecordOf<ConfX,
// SchemaRecord> for one without ids), declare its members, list each of them once, in the order
// of the record's array, in `static constexpr auto FIELDS = std::tuple{Field{"name",
// &ConfX::name}, ...};` and define ConfX::StaticType() in ConfX.cpp.

#include "game/config/reader/MsgPackQuickReader.h"
#include "game/config/records/FieldVisitor.h"
#include "game/config/records/QuickFields.h"
#include "game/config/records/RecordList.h"
#include "game/config/records/SchemaRecord.h"
#include "game/config/sync/Meta.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

// One entry of a record's FIELDS: Field{"name", &ConfX::name}.
template <class R, class T> struct Field {
    std::string_view name; // what record sources, the bundle dump and FieldVisitor call it
    T R::*member;          // a member of R itself, not of its base
};
template <class R, class T> Field(std::string_view, T R::*) -> Field<R, T>;

// The elements of the array of a record type Self deriving from Base, inherited ones included.
template <class Self, class Base> constexpr std::int32_t CountRecordFields();

// The operations of a record type Self made from Self::FIELDS, after those of Base (its fields
// come first in the array). Self declares StaticType() and its fields; this class holds nothing.
// The list is data rather than one function per operation, so that the operations cannot
// disagree and the field count is a constant (the quick reader matches the record's array header
// against it). reset() gives each field the empty value of its kind; the members' initialisers
// must give the same, which the records test checks.
template <class Self, class Base> class RecordOf : public Base {
public:
    // Elements of the record's array, inherited fields included.
    static constexpr std::int32_t FIELDS_COUNT = CountRecordFields<Self, Base>();

    const RecordType& recordType() const override { return Self::StaticType(); }
    std::int32_t getFieldsCount() const override { return FIELDS_COUNT; }
    std::int32_t getWritableFieldsCount() const override { return FIELDS_COUNT; }
    void syncFields(const MetaSyncContext& ctx) override;
    void reset() override;
    void VisitFields(FieldVisitor& visitor) override;
    bool ReadQuick(MsgPackQuickReader& in) override;
    // The fields alone, in the order of syncFields; records that hold this one read it so. One
    // copy called by the record, its holders and its lists: inlined into each of them, the reads
    // tripled the code of record reading and missed the instruction cache three times as often.
    [[gnu::noinline]] bool ReadQuickFields(MsgPackQuickReader& in);

    bool operator==(const RecordOf&) const = default;

private:
    static constexpr bool BASE_HAS_FIELDS = !std::is_same_v<Base, SchemaRecord>;

    Self& self() { return static_cast<Self&>(*this); }
};

// True when every entry of a FIELDS tuple is a member of R itself.
template <class R, class List> inline constexpr bool OWN_FIELDS = false;
template <class R, class... T>
inline constexpr bool OWN_FIELDS<R, const std::tuple<Field<R, T>...>> = true;

// The empty value of each field kind, as IMetaStruct::reset promises.
inline void ResetField(std::int32_t& v) {
    v = 0;
}
inline void ResetField(std::uint32_t& v) {
    v = 0;
}
inline void ResetField(float& v) {
    v = 0.0f;
}
inline void ResetField(bool& v) {
    v = false;
}
inline void ResetField(std::string& v) {
    v.clear();
}
inline void ResetField(IMetaStruct& record) {
    Meta::Reset(record);
}
template <class T> void ResetField(std::vector<T>& list) {
    Meta::ClearList(list);
}

// The FieldVisitor call of each field kind.
inline void VisitField(FieldVisitor& visitor, std::string_view name, std::int32_t& v) {
    visitor.VisitInt32(name, v);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, std::uint32_t& v) {
    visitor.VisitUInt32(name, v);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, float& v) {
    visitor.VisitFloat(name, v);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, bool& v) {
    visitor.VisitBool(name, v);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, std::string& v) {
    visitor.VisitString(name, v);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, SchemaRecord& record) {
    visitor.VisitRecord(name, record);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name,
                       std::vector<std::int32_t>& list) {
    visitor.VisitInt32List(name, list);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name, std::vector<float>& list) {
    visitor.VisitFloatList(name, list);
}
inline void VisitField(FieldVisitor& visitor, std::string_view name,
                       std::vector<std::string>& list) {
    visitor.VisitStringList(name, list);
}
template <std::derived_from<SchemaRecord> T>
void VisitField(FieldVisitor& visitor, std::string_view name, std::vector<T>& list) {
    RecordListOf<T> records(list);
    visitor.VisitRecordList(name, records);
}

// Base's fields and Self's. A record without a FIELDS of its own would see Base's, and one that
// listed an inherited member would write it twice: both fail here.
template <class Self, class Base> constexpr std::int32_t CountRecordFields() {
    static_assert(OWN_FIELDS<Self, decltype(Self::FIELDS)>,
                  "FIELDS must list the record's own members, each as Field{name, &Self::member}");
    constexpr std::int32_t own = std::int32_t(std::tuple_size_v<decltype(Self::FIELDS)>);
    if constexpr (!std::is_same_v<Base, SchemaRecord>) {
        return Base::FIELDS_COUNT + own;
    } else {
        return own;
    }
}

// Synchronises Base's fields, then each of Self's in the order of the list.
template <class Self, class Base>
void RecordOf<Self, Base>::syncFields(const MetaSyncContext& ctx) {
    if constexpr (BASE_HAS_FIELDS) {
        Base::syncFields(ctx);
    }
    std::apply(
        [&](const auto&... field) {
            (Meta::Sync(ctx, self().*field.member, MetaSyncFieldOpts::NONE), ...);
        },
        Self::FIELDS);
}

// Empties every field; nested records are reset in place.
template <class Self, class Base> void RecordOf<Self, Base>::reset() {
    if constexpr (BASE_HAS_FIELDS) {
        Base::reset();
    }
    std::apply([&](const auto&... field) { (ResetField(self().*field.member), ...); },
               Self::FIELDS);
}

// Walks the fields by name in the order of the record's array.
template <class Self, class Base> void RecordOf<Self, Base>::VisitFields(FieldVisitor& visitor) {
    if constexpr (BASE_HAS_FIELDS) {
        Base::VisitFields(visitor);
    }
    std::apply(
        [&](const auto&... field) { (VisitField(visitor, field.name, self().*field.member), ...); },
        Self::FIELDS);
}

// Reads the record as syncFields does, when the quick reader takes every field.
template <class Self, class Base> bool RecordOf<Self, Base>::ReadQuick(MsgPackQuickReader& in) {
    return QuickRecord(in, self());
}

// The fields in the order of syncFields; stops at the first the quick reader does not take.
template <class Self, class Base>
bool RecordOf<Self, Base>::ReadQuickFields(MsgPackQuickReader& in) {
    if constexpr (BASE_HAS_FIELDS) {
        if (!Base::ReadQuickFields(in)) {
            return false;
        }
    }
    return std::apply(
        [&](const auto&... field) { return (QuickField(in, self().*field.member) && ...); },
        Self::FIELDS);
}

} // namespace game
