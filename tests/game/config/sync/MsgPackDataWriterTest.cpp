#include "game/config/sync/MsgPackDataWriter.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(MsgPackDataWriter, Placeholder) {
    MsgPackDataWriter w;
    EXPECT_EQ(w.WriteI32(5), MetaIoError::NONE);
}

} // namespace
} // namespace game
