#pragma once

#include "engine/assets/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The designers' list of local notifications: the reminder series and the texts to pick from for
// the daily-reward and offline-bonus notifications. Data asset "NotificationSettings":
//   {"$type": "NotificationSettings", "_notifications": [{"_day": 1}, {"_day": 3}],
//    "_dailyReward": [{"_day": 100}], "_offlineReward": [{"_day": 200}]}
class NotificationSettings : public engine::DataAsset {
public:
    // One notification: its day offset (reminders) or text number (rewards) names its terms.
    struct NotificationDescription {
        std::int32_t _day = 0;

        std::string Id() const { return "notification_" + std::to_string(_day); }
        std::string TitleTerm() const { return "notificationTitle_" + std::to_string(_day); }
        std::string MessageTerm() const { return "notificationMessage_" + std::to_string(_day); }

        void Reflect(engine::Reflector& r) { r.Field("_day", _day); }
    };

    void Reflect(engine::Reflector& r) override {
        r.Field("_notifications", _notifications);
        r.Field("_dailyReward", _dailyReward);
        r.Field("_offlineReward", _offlineReward);
    }

    const std::vector<NotificationDescription>& Default() const { return _notifications; }
    const std::vector<NotificationDescription>& Daily() const { return _dailyReward; }
    const std::vector<NotificationDescription>& Offline() const { return _offlineReward; }

    std::vector<NotificationDescription> _notifications; // reminders at 20:00 after _day days
    std::vector<NotificationDescription> _dailyReward;   // texts: the daily reward is ready
    std::vector<NotificationDescription> _offlineReward; // texts: the offline bonus is full
};

} // namespace game
