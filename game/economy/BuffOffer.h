#pragma once

#include "game/catalogue/BuffSettings.h"
#include "game/economy/EnumBuffBuying.h"
#include "game/persistence/Save.h"

#include <string>

namespace engine {
class AnalyticsClient;
}

namespace game {

// What an upgrade button shows.
enum class BuffView {
    Default,   // the price in white: coins enough
    Video,     // "Free" on the video sprites: a rewarded video pays the level
    Max,       // the last level is bought; the button is off
    NotEnough, // the price in red
};

// The rules of one upgrade button, apart from its looks: the level it offers, the view it shows
// and how a purchase is paid.
class BuffOffer {
public:
    // The level the button offers: the one after the stored level, or the last one at the
    // maximum; null when the kind is not in the catalogue.
    template <class T> static const T* GetTarget(const BuffSettings& buffs) {
        int stored = 0;
        Save::TryGetBuffLevel<T>(stored);
        const int maxLevel = buffs.GetMaxLevelBuff<T>();
        if (maxLevel < 1) {
            return nullptr;
        }
        const T* target = nullptr;
        buffs.TryGetBuffByLevel<T>(std::clamp(stored + 1, 1, maxLevel), target);
        return target;
    }

    // The view for a stored level, the kind's maximum, the buying mode, the player's coins, the
    // offered level's price and whether a rewarded video is ready.
    static BuffView ChooseView(int storedLevel, int maxLevel, EnumBuffBuying mode,
                               std::uint32_t coins, int price, bool videoReady);

    // How a tap pays the offered level.
    enum class Payment { None, Coins, Video };
    static Payment ChoosePayment(EnumBuffBuying mode, std::uint32_t coins, int price,
                                 bool videoReady);

    // The analytics record of a bought level (also of one a video paid): currency spent.
    static void ReportSale(engine::AnalyticsClient& analytics, const BaseBuff& bought);
};

} // namespace game
