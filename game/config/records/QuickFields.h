#pragma once

#include "game/config/reader/MsgPackQuickReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The field reads of the records' ReadQuickFields, one overload per field kind, each reading
// what Meta::Sync reads for that kind with no field options. False when the quick reader does not
// take the bytes; the record is then read again in full.

inline bool QuickField(MsgPackQuickReader& in, std::uint32_t& v) {
    return in.ReadU32(v);
}
inline bool QuickField(MsgPackQuickReader& in, std::int32_t& v) {
    return in.ReadI32(v);
}
inline bool QuickField(MsgPackQuickReader& in, float& v) {
    return in.ReadFloat(v);
}
inline bool QuickField(MsgPackQuickReader& in, bool& v) {
    return in.ReadBool(v);
}
inline bool QuickField(MsgPackQuickReader& in, std::string& v) {
    return in.ReadString(v);
}

// A nested record: its own array of exactly its field count. A nested record has been reset
// with the record that holds it, and list elements are new, so it is not reset again.
template <class T>
requires requires(T& record, MsgPackQuickReader& in) {
    record.ReadQuickFields(in);
}
bool QuickField(MsgPackQuickReader& in, T& record) {
    return in.BeginRecord(std::uint32_t(T::FIELDS_COUNT)) && record.ReadQuickFields(in);
}

// A list: its elements are appended, as Meta::Sync appends them to the list that reset() emptied;
// a list of records is emptied first, as Meta::Sync empties it. The elements are made in one go
// and read through a copy of the reader, which the compiler can keep in registers.
template <class T> bool QuickField(MsgPackQuickReader& in, std::vector<T>& list) {
    std::uint32_t count = 0;
    if (!in.BeginList(count)) {
        return false;
    }
    constexpr bool IS_RECORD = requires(T & record, MsgPackQuickReader & r) {
        record.ReadQuickFields(r);
    };
    if constexpr (IS_RECORD) {
        list.clear();
    }
    const std::size_t first = list.size();
    list.resize(first + count);
    T* element = list.data() + first;
    MsgPackQuickReader local = in;
    bool read = true;
    for (std::uint32_t i = 0; i < count && read; ++i) {
        read = QuickField(local, element[i]);
    }
    in = local;
    return read;
}

// ReadQuick of a record type T: its array, reset(), then its fields.
template <class T> bool QuickRecord(MsgPackQuickReader& in, T& record) {
    if (!in.BeginRecord(std::uint32_t(T::FIELDS_COUNT))) {
        return false;
    }
    record.T::reset();
    return record.ReadQuickFields(in);
}

} // namespace game
