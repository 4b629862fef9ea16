/*
 * Decides from plain values what an upgrade button shows and how a tap on it pays. Both choices
 * keep the same order: coins first, a video only when coins cannot pay.
 */
#include "game/economy/BuffOffer.h"

#include "engine/platform/AnalyticsClient.h"

namespace game {

BuffView BuffOffer::ChooseView(int storedLevel, int maxLevel, EnumBuffBuying mode,
                               std::uint32_t coins, int price, bool videoReady) {
    if (storedLevel >= maxLevel) {
        return BuffView::Max;
    }
    // The cast keeps a negative price from turning into a huge unsigned one. At price 100, 100
    // coins give Default, while 99 give Video or NotEnough.
    if (AllowsCoins(mode) && std::int64_t(coins) >= price) {
        return BuffView::Default;
    }
    if (videoReady && AllowsVideo(mode)) {
        return BuffView::Video;
    }
    return BuffView::NotEnough;
}

// Takes no level, so the caller has to rule out the Max view itself.
BuffOffer::Payment BuffOffer::ChoosePayment(EnumBuffBuying mode, std::uint32_t coins, int price,
                                            bool videoReady) {
    if (AllowsCoins(mode) && std::int64_t(coins) >= price) {
        return Payment::Coins;
    }
    if (videoReady && AllowsVideo(mode)) {
        return Payment::Video;
    }
    return Payment::None;
}

void BuffOffer::ReportSale(engine::AnalyticsClient& analytics, const BaseBuff& bought) {
    analytics.AddResourceEvent(engine::ResourceFlow::Sink, "gold", float(bought.Price), "buff",
                               bought.ClassName());
}

} // namespace game
