#include "game/config/bundle/IdIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace game {
namespace {

// Hashed ids, numbered ids, id 0 and ids that all land on the same slot, inserted across several
// growths: the index finds what a plain map finds, refuses what a plain map refuses, and forgets
// everything on Clear.
TEST(IdIndex, AgreesWithAPlainMap) {
    std::vector<std::uint32_t> keys = {0, 1, 2, 0xFFFFFFFFu};
    std::mt19937 rng(7);
    for (std::uint32_t i = 0; i < 3000; ++i) {
        keys.push_back(rng());
        keys.push_back(i + 10);
        keys.push_back(i << 16 | i); // the same home slot while the table is small
    }
    keys.push_back(keys[5]); // a duplicate
    IdIndex index;
    std::unordered_map<std::uint32_t, std::size_t> reference;
    for (std::size_t place = 0; place < keys.size(); ++place) {
        const bool added = reference.try_emplace(keys[place], place).second;
        ASSERT_EQ(index.Insert(keys[place], place), added) << "key " << keys[place];
    }
    EXPECT_EQ(index.Size(), reference.size());
    for (const auto& [key, place] : reference) {
        ASSERT_EQ(index.Find(key), place) << "key " << key;
    }
    for (std::uint32_t i = 0; i < 1000; ++i) {
        const std::uint32_t key = rng();
        EXPECT_EQ(index.Contains(key), reference.contains(key));
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(keys[0]), IdIndex::NONE);
    EXPECT_TRUE(index.Insert(keys[0], 3));
    EXPECT_EQ(index.Find(keys[0]), 3u);
}

} // namespace
} // namespace game
