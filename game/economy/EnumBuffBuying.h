#pragma once

namespace game {

// How a kind of upgrade may be bought.
enum class EnumBuffBuying { COINS = 0, ADS = 1, ALL = 2 };

inline bool AllowsCoins(EnumBuffBuying mode) {
    return mode == EnumBuffBuying::COINS || mode == EnumBuffBuying::ALL;
}
inline bool AllowsVideo(EnumBuffBuying mode) {
    return mode == EnumBuffBuying::ADS || mode == EnumBuffBuying::ALL;
}

} // namespace game
