#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/platform/LocalNotificationClient.h"
#include "game/services/NotificationSettings.h"
#include "game/services/NotificationTexts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Schedules the local notifications that bring the player back: the reminder series at 20:00 on
// the designers' days, one when the daily reward is ready and one when the offline bonus is full.
// It schedules them when it starts and again when the language changes. A notification still
// pending is not scheduled twice: the id the service gave is kept in the preference store under
// a key of the channel, and its status is asked at the next start.
class NotificationController : public engine::Component,
                               public engine::Singleton<NotificationController> {
public:
    using Date = engine::Clock::TimePoint;
    using DateSource = std::function<Date()>;

    static constexpr int EARLIER_NOTIFICATION_TIME = 8; // reward notifications fire from 08:00
    static constexpr int LATE_NOTIFICATION_TIME = 22;   // from 22:00 on: the next morning instead
    static constexpr int NOTIFICATION_HOUR = 20;        // reminders fire at 20:00:00
    static constexpr const char* DAILY_REWARD_KEY = "daily";
    static constexpr const char* OFFLINE_REWARD_KEY = "offline";

    // The application identifier without its dots, then "_channel".
    static std::string NotificationsChannelName();

    // What the root object hands over before the controller starts: the designer data (when
    // not set on the template), the service (else LocalNotificationClient::Current()), the texts
    // (else English defaults), and when the daily reward and the offline bonus are next ready
    // (DailyReward.GetNextRewardDate, OfflineEarning.GetMaxBonusDate).
    void SetSettings(std::shared_ptr<NotificationSettings> settings);
    void SetClient(engine::LocalNotificationClient* client) { _client = client; }
    void SetTexts(NotificationTexts* texts);
    void SetRewardDates(DateSource nextDailyReward, DateSource maxOfflineBonus);

    void TryPushDefaultNotifications();
    void TryPushRewardNotifications();

    // The day and time a reward notification fires for a reward ready at `date`: moved out of
    // the quiet hours to 08:mm:ss, fractions of a second dropped.
    static Date RewardNotificationTime(Date date);

    void Reflect(engine::Reflector& r) override { r.Field("_settings", _settings); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const NotificationSettings* settings() const;
    NotificationTexts& texts();
    engine::LocalNotificationClient* client() const;
    bool EnsureChannel();
    void ScheduleDefaultNotifications(
        const std::vector<NotificationSettings::NotificationDescription>& list);
    void ScheduleRewardNotifications(
        const std::vector<NotificationSettings::NotificationDescription>& list, Date date,
        const std::string& key);
    bool StillPending(const std::string& key) const; // deletes a key whose id is not pending
    void OnLanguageChanged();

    engine::AssetRef<NotificationSettings> _settings;
    std::shared_ptr<NotificationSettings> _settingsSet;
    engine::LocalNotificationClient* _client = nullptr;
    NotificationTexts* _texts = nullptr;
    std::unique_ptr<NotificationTexts> _englishTexts;
    DateSource _nextDailyReward;
    DateSource _maxOfflineBonus;
    engine::NotificationChannel _defaultNotificationChannel;
};

} // namespace game
