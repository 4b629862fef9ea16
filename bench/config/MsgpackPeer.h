/*
 * Maps msgpack arrays to structs by position: the first name in a MSGPACK_DEFINE list takes
 * element 0, the next element 1, and so on. The order inside the macro is therefore the wire order
 * and has to change together with the record layout, whatever the order of the declarations.
 * Nested structs and vectors are converted by the same rule from arrays inside the array. Decode
 * chooses the struct by class id and returns its id, so a struct it can choose needs an id member.
 */
#pragma once

// The reference peer of record decoding: msgpack-c unpacking the very record bytes of the bundle
// and converting them into plain structs with the same fields, in the same array order.

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace configbench::peer {

// Read from an inner array of three numbers. It has no id, and Decode reaches it only as part of
// MainCamera.
struct Vec3 {
    float x, y, z;
    MSGPACK_DEFINE(x, y, z);
};
// Has no strid: the element after the id is the bool. It is read only as an element of News.
struct NewsItem {
    std::uint32_t id;
    bool is_fake;
    std::string title, text, signature;
    std::uint32_t start_stamp, end_stamp;
    std::string version;
    MSGPACK_DEFINE(id, is_fake, title, text, signature, start_stamp, end_stamp, version);
};
// The other records repeat these two fields instead of inheriting them, so that each macro lists
// its whole array flat.
struct Base {
    std::uint32_t id;
    std::string strid;
    MSGPACK_DEFINE(id, strid);
};
struct News {
    std::uint32_t id;
    std::string strid;
    std::vector<NewsItem> items;
    MSGPACK_DEFINE(id, strid, items);
};
struct BotDifficulty {
    std::uint32_t id;
    std::string strid;
    float max_speed, acceleration, distance_enabled, distance_disabled;
    MSGPACK_DEFINE(id, strid, max_speed, acceleration, distance_enabled, distance_disabled);
};
struct FinalJump {
    std::uint32_t id;
    std::string strid;
    float effect_time, max_fov;
    MSGPACK_DEFINE(id, strid, effect_time, max_fov);
};
struct MainCamera {
    std::uint32_t id;
    std::string strid;
    Vec3 target_offset, damping;
    MSGPACK_DEFINE(id, strid, target_offset, damping);
};
// Each list is an array of its own, so the record has four elements however long the lists are.
struct Opponents {
    std::uint32_t id;
    std::string strid;
    std::vector<float> max_speed;
    std::vector<std::string> nicknames;
    MSGPACK_DEFINE(id, strid, max_speed, nicknames);
};
// Decoded both as a record of its own and as an element of DailyRewards.
struct DailyRewardItem {
    std::uint32_t id;
    std::string strid;
    std::vector<std::int32_t> items;
    float value;
    MSGPACK_DEFINE(id, strid, items, value);
};
struct DailyRewards {
    std::uint32_t id;
    std::string strid;
    std::vector<DailyRewardItem> items;
    MSGPACK_DEFINE(id, strid, items);
};
struct StatisticItem {
    std::uint32_t id;
    std::string strid;
    std::string name;
    std::vector<std::int32_t> checkpoints;
    MSGPACK_DEFINE(id, strid, name, checkpoints);
};
// The three items are held by value, each read from a full four-element array with its own id and
// strid.
struct Statistics {
    std::uint32_t id;
    std::string strid;
    StatisticItem session_start, level_finished, ad_performed;
    MSGPACK_DEFINE(id, strid, session_start, level_finished, ad_performed);
};
struct ConversionItem {
    std::uint32_t id;
    std::string strid;
    std::string name;
    float value;
    MSGPACK_DEFINE(id, strid, name, value);
};
struct Conversions {
    std::uint32_t id;
    std::string strid;
    ConversionItem reward_video, interstitial, banner;
    MSGPACK_DEFINE(id, strid, reward_video, interstitial, banner);
};
// Stands before Unit because Unit holds one by value, which needs the complete type.
struct Health {
    std::uint32_t id;
    std::string strid;
    float hp, regeneration;
    std::string healthBarPath;
    bool needShow;
    float height;
    MSGPACK_DEFINE(id, strid, hp, regeneration, healthBarPath, needShow, height);
};
struct Unit {
    std::uint32_t id;
    std::string strid;
    Health health;
    std::vector<float> sectors;
    MSGPACK_DEFINE(id, strid, health, sectors);
};
// A negative number in the type element makes the conversion throw, as the field is unsigned.
struct ControlType {
    std::uint32_t id;
    std::string strid;
    std::uint32_t type;
    MSGPACK_DEFINE(id, strid, type);
};
struct LootItem {
    std::uint32_t id;
    std::string strid;
    std::string templatePath;
    MSGPACK_DEFINE(id, strid, templatePath);
};
// amount and itemsCount are taken as stored; neither is compared with the length of templates.
struct LootSpawn {
    std::uint32_t id;
    std::string strid;
    std::int32_t amount, itemsCount;
    std::vector<LootItem> templates;
    MSGPACK_DEFINE(id, strid, amount, itemsCount, templates);
};

// Unpacks record bytes with the zone given and converts them into a new struct of the class;
// returns the struct's id so that the work cannot be optimised away. 0 for an unknown class.
std::uint32_t Decode(msgpack::zone& zone, std::uint32_t classId,
                     std::span<const std::uint8_t> bytes);

} // namespace configbench::peer
