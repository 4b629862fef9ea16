#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace game {

// The container's map from a numeric id or strid to the entry's place in its list. Every record
// resolved by id or released goes through it, so it is one flat array probed in place (open
// addressing, linear probing, at most half full) instead of a node per id.
class IdIndex {
public:
    static constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

    // The place stored for key, or NONE.
    std::size_t Find(std::uint32_t key) const {
        if (_count == 0) {
            return NONE;
        }
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = Home(key);; i = (i + 1) & mask) {
            const Slot& slot = _slots[i];
            if (slot.placePlusOne == 0) {
                return NONE;
            }
            if (slot.key == key) {
                return slot.placePlusOne - 1;
            }
        }
    }
    bool Contains(std::uint32_t key) const { return Find(key) != NONE; }

    // Stores key -> place unless key is there already (false then, nothing changed). Places
    // must stay below 2^32 - 1; a bundle's header cannot describe that many entries. One probe:
    // the walk that would find the key ends at the free slot that takes it.
    bool Insert(std::uint32_t key, std::size_t place) {
        if ((_count + 1) * 2 > _slots.size()) {
            Rehash(std::max<std::size_t>(16, _slots.size() * 2));
        }
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = Home(key);; i = (i + 1) & mask) {
            Slot& slot = _slots[i];
            if (slot.placePlusOne == 0) {
                slot = Slot{key, std::uint32_t(place + 1)};
                ++_count;
                return true;
            }
            if (slot.key == key) {
                return false;
            }
        }
    }

    // Asks the cache for the slot where a probe for key begins, so that an insert a little later
    // does not wait for memory.
    void Prefetch(std::uint32_t key) const {
        if (!_slots.empty()) {
            __builtin_prefetch(&_slots[Home(key)], 1);
        }
    }

    // Makes room for count keys in all, so that loading a header rehashes at most once.
    void Reserve(std::size_t count) {
        if (count * 2 > _slots.size()) {
            Rehash(std::bit_ceil(std::max<std::size_t>(16, count * 2)));
        }
    }

    void Clear() {
        _slots.clear();
        _count = 0;
    }
    std::size_t Size() const { return _count; }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t placePlusOne = 0; // 0: the slot is free
    };

    // The low bits, with the high ones folded in: hashed ids (CRC-32) spread evenly already, and
    // numbered ids keep their order, so that walking them walks the slots in turn.
    std::size_t Home(std::uint32_t key) const {
        return std::size_t(key ^ (key >> 16)) & (_slots.size() - 1);
    }
    void Put(std::uint32_t key, std::uint32_t placePlusOne) {
        const std::size_t mask = _slots.size() - 1;
        std::size_t i = Home(key);
        while (_slots[i].placePlusOne != 0) {
            i = (i + 1) & mask;
        }
        _slots[i] = Slot{key, placePlusOne};
    }
    void Rehash(std::size_t size) {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(size, Slot{});
        for (const Slot& slot : old) {
            if (slot.placePlusOne != 0) {
                Put(slot.key, slot.placePlusOne);
            }
        }
    }

    std::vector<Slot> _slots; // a power of two long, or empty
    std::size_t _count = 0;
};

} // namespace game
