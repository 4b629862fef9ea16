#pragma once

#include "game/config/records/RecordType.h"
#include "game/config/records/SchemaRecord.h"

#include <cstddef>
#include <vector>

namespace game {

// A list-of-records field seen without its element type, for FieldVisitor::VisitRecordList.
class RecordList {
public:
    virtual ~RecordList() = default;

    virtual const RecordType& elementType() const = 0;
    virtual std::size_t size() const = 0;
    virtual SchemaRecord& at(std::size_t index) = 0; // index < size()
    virtual SchemaRecord& Append() = 0;              // adds an empty element and gives it
    virtual void Clear() = 0;
};

// The RecordList over a std::vector<T> field. Append() may move the elements: references from
// at() are valid only until the next Append().
template <class T> class RecordListOf final : public RecordList {
public:
    explicit RecordListOf(std::vector<T>& items) : _items(items) {}

    const RecordType& elementType() const override { return T::StaticType(); }
    std::size_t size() const override { return _items.size(); }
    SchemaRecord& at(std::size_t index) override { return _items.at(index); }
    SchemaRecord& Append() override { return _items.emplace_back(); }
    void Clear() override { _items.clear(); }

private:
    std::vector<T>& _items;
};

} // namespace game
