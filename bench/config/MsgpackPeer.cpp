/*
 * Turns one record's bytes into a plain struct through msgpack-c. Decode parses the bytes into an
 * object tree, compares the class id with ids looked up by name, and hands the tree to As, which
 * fills a struct of the matching type. The tree's arrays live in the caller's zone and its texts
 * point into the caller's bytes, so both must stay untouched until As returns. Only a number
 * leaves, so the zone may be cleared straight after.
 */
#include "bench/config/MsgpackPeer.h"

#include "game/config/records/AutogenBundle.h"

namespace configbench::peer {

namespace {

// T needs a default constructor, an id member and a MSGPACK_DEFINE list. The struct is freed on
// return, after its id has been copied out.
template <class T> std::uint32_t As(const msgpack::object& object) {
    auto value = std::make_unique<T>(); // a record object of its own, as the container makes
    // Fills the fields by array position and throws msgpack::type_error when an element has the
    // wrong kind. make_unique value-initialises the struct, so fields beyond the end of a short
    // array stay zero or empty.
    object.convert(*value);
    return value->id;
}

// msgpack-c's zero-copy mode: every text and binary object points into the bytes being unpacked
// instead of being copied into the zone first (the bytes outlive the conversion below). Without
// it the peer copied each text twice, once into the zone and once into its struct.
bool ReferenceEverything(msgpack::type::object_type, std::size_t, void*) {
    // Both the type and the size are ignored, so short texts are referenced just as long ones are.
    return true;
}

} // namespace

std::uint32_t Decode(msgpack::zone& zone, std::uint32_t classId,
                     std::span<const std::uint8_t> bytes) {
    // unpack starts reading here and moves the offset past the first object.
    std::size_t offset = 0;
    const msgpack::object object =
        msgpack::unpack(zone, reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset,
                        &ReferenceEverything);
    using game::AutogenBundle;
    // These ids are looked up on the first call that gets this far and kept, so the lookup by name
    // is not part of later calls.
    static const std::uint32_t NEWS = AutogenBundle::ClassIdOf("ConfNews");
    static const std::uint32_t BOT = AutogenBundle::ClassIdOf("ConfBotDifficulty");
    static const std::uint32_t JUMP = AutogenBundle::ClassIdOf("ConfFinalJump");
    static const std::uint32_t CAMERA = AutogenBundle::ClassIdOf("ConfMainCamera");
    static const std::uint32_t OPPONENTS = AutogenBundle::ClassIdOf("ConfOpponents");
    static const std::uint32_t REWARD_ITEM = AutogenBundle::ClassIdOf("ConfDailyRewardItem");
    static const std::uint32_t REWARDS = AutogenBundle::ClassIdOf("ConfDailyRewards");
    static const std::uint32_t STAT_ITEM = AutogenBundle::ClassIdOf("ConfStatisticItem");
    static const std::uint32_t STATS = AutogenBundle::ClassIdOf("ConfStatistics");
    static const std::uint32_t CONV_ITEM = AutogenBundle::ClassIdOf("ConfConversionItem");
    static const std::uint32_t CONVS = AutogenBundle::ClassIdOf("ConfConversions");
    static const std::uint32_t UNIT = AutogenBundle::ClassIdOf("ConfUnit");
    static const std::uint32_t HEALTH = AutogenBundle::ClassIdOf("ConfHealth");
    static const std::uint32_t CONTROL = AutogenBundle::ClassIdOf("ConfControlType");
    static const std::uint32_t LOOT_ITEM = AutogenBundle::ClassIdOf("ConfLootItem");
    static const std::uint32_t LOOT = AutogenBundle::ClassIdOf("ConfLootSpawn");
    static const std::uint32_t BASE = AutogenBundle::ClassIdOf("ConfBase");
    // The comparisons run in order: a ConfNews record matches at the first, a ConfBase record only
    // at the seventeenth.
    if (classId == NEWS) {
        return As<News>(object);
    }
    if (classId == BOT) {
        return As<BotDifficulty>(object);
    }
    if (classId == JUMP) {
        return As<FinalJump>(object);
    }
    if (classId == CAMERA) {
        return As<MainCamera>(object);
    }
    if (classId == OPPONENTS) {
        return As<Opponents>(object);
    }
    if (classId == REWARD_ITEM) {
        return As<DailyRewardItem>(object);
    }
    if (classId == REWARDS) {
        return As<DailyRewards>(object);
    }
    if (classId == STAT_ITEM) {
        return As<StatisticItem>(object);
    }
    if (classId == STATS) {
        return As<Statistics>(object);
    }
    if (classId == CONV_ITEM) {
        return As<ConversionItem>(object);
    }
    if (classId == CONVS) {
        return As<Conversions>(object);
    }
    if (classId == UNIT) {
        return As<Unit>(object);
    }
    if (classId == HEALTH) {
        return As<Health>(object);
    }
    if (classId == CONTROL) {
        return As<ControlType>(object);
    }
    if (classId == LOOT_ITEM) {
        return As<LootItem>(object);
    }
    if (classId == LOOT) {
        return As<LootSpawn>(object);
    }
    if (classId == BASE) {
        return As<Base>(object);
    }
    // By now the bytes have been unpacked, but no struct was made.
    return 0;
}

} // namespace configbench::peer
