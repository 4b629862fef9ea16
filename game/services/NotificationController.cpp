/*
 * Schedules two kinds of local notification: a series at a fixed hour on given days, and reward
 * reminders for dates supplied by two callbacks. Start and a change of language run the same two
 * passes, and neither pass schedules anything without a notification service and settings. The id
 * of an accepted notification is stored in the preferences, where a later pass finds it and skips
 * the entry while it is still pending. The reward dates must be set before Start, or the reward
 * pass only logs an error.
 */
#include "game/services/NotificationController.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/NotificationTexts.h"
#include "game/util/Log.h"

#include <chrono>

namespace game {

using engine::Clock;
using engine::PlayerPrefs;

// The dots are dropped, so "com.example.game" gives "comexamplegame_channel". The result also
// begins the preference keys of stored ids, so changing it would lose track of notifications
// already scheduled.
std::string NotificationController::NotificationsChannelName() {
    std::string id = engine::Application::identifier();
    std::erase(id, '.');
    return id + "_channel";
}

void NotificationController::SetSettings(std::shared_ptr<NotificationSettings> settings) {
    _settingsSet = std::move(settings);
}

// The pointer is not owned: the texts must stay valid until they are replaced or this component is
// destroyed. Before the start only the pointer is kept, because Start subscribes by itself.
void NotificationController::SetTexts(NotificationTexts* texts) {
    if (_texts) {
        _texts->languageChanged.Remove(this, &NotificationController::OnLanguageChanged);
    }
    _texts = texts;
    if (_texts && started()) {
        _texts->languageChanged.Add(this, &NotificationController::OnLanguageChanged);
    }
}

void NotificationController::SetRewardDates(DateSource nextDailyReward,
                                            DateSource maxOfflineBonus) {
    _nextDailyReward = std::move(nextDailyReward);
    _maxOfflineBonus = std::move(maxOfflineBonus);
}

// Settings given in code win over the component's own; the result may be null, so callers test it.
const NotificationSettings* NotificationController::settings() const {
    return _settingsSet ? _settingsSet.get() : _settings.get();
}

// Falls back on English texts, made at first use and kept, so callers get a usable object even
// when none was set.
NotificationTexts& NotificationController::texts() {
    if (_texts) {
        return *_texts;
    }
    if (!_englishTexts) {
        _englishTexts = std::make_unique<EnglishNotificationTexts>();
    }
    return *_englishTexts;
}

engine::LocalNotificationClient* NotificationController::client() const {
    return _client ? _client : engine::LocalNotificationClient::Current();
}

void NotificationController::Start() {
    NotificationTexts& language = texts();
    // Removing first keeps a single subscription if the handler was already added.
    language.languageChanged.Remove(this, &NotificationController::OnLanguageChanged);
    language.languageChanged.Add(this, &NotificationController::OnLanguageChanged);
    TryPushDefaultNotifications();
    TryPushRewardNotifications();
}

void NotificationController::OnDestroy() {
    texts().languageChanged.Remove(this, &NotificationController::OnLanguageChanged);
}

// Everything is cancelled and scheduled again with texts in the new language; the stored ids
// then report not pending and are replaced.
void NotificationController::OnLanguageChanged() {
    // Cancelling must come before the two passes: an id that is still scheduled would make them
    // skip its entry and leave the old language's text in place.
    if (engine::LocalNotificationClient* service = client()) {
        service->CancelAllNotifications();
    }
    TryPushDefaultNotifications();
    TryPushRewardNotifications();
}

void NotificationController::TryPushDefaultNotifications() {
    // EnsureChannel goes first because the scheduling code below uses client() without a null
    // test.
    if (EnsureChannel() && settings()) {
        ScheduleDefaultNotifications(settings()->Default());
    }
}

void NotificationController::TryPushRewardNotifications() {
    if (!EnsureChannel() || !settings()) {
        return;
    }
    if (!_nextDailyReward || !_maxOfflineBonus) {
        Log::Error("NotificationController: the daily reward and the offline earning must exist "
                   "before it starts; no reward notification is scheduled");
        return;
    }
    ScheduleRewardNotifications(settings()->Daily(), _nextDailyReward(), DAILY_REWARD_KEY);
    ScheduleRewardNotifications(settings()->Offline(), _maxOfflineBonus(), OFFLINE_REWARD_KEY);
}

// Reads the channel and registers it when the service does not know it yet.
bool NotificationController::EnsureChannel() {
    engine::LocalNotificationClient* service = client();
    if (!service) {
        Log::Error("NotificationController: no notification service is open");
        return false;
    }
    const std::string id = NotificationsChannelName();
    _defaultNotificationChannel = service->GetChannel(id);
    if (_defaultNotificationChannel.id.empty()) {
        _defaultNotificationChannel =
            engine::NotificationChannel{id,
                                        engine::Application::displayName() + " Channel",
                                        "For Generic notifications",
                                        engine::NotificationImportance::Default,
                                        false,
                                        false,
                                        false};
        service->RegisterChannel(_defaultNotificationChannel);
    }
    return true;
}

// Needs a client. An id that is no longer scheduled, whether delivered or cancelled, is forgotten
// here so that the caller can store a new one under the same key.
bool NotificationController::StillPending(const std::string& key) const {
    if (!PlayerPrefs::HasKey(key)) {
        return false;
    }
    const int id = PlayerPrefs::GetInt(key);
    if (client()->CheckScheduledNotificationStatus(id) == engine::NotificationStatus::Scheduled) {
        return true;
    }
    PlayerPrefs::DeleteKey(key);
    return false;
}

// `_day` 1 is the next 20:00: today's when it has not passed yet, else tomorrow's.
void NotificationController::ScheduleDefaultNotifications(
    const std::vector<NotificationSettings::NotificationDescription>& list) {
    if (list.empty()) {
        return;
    }
    const auto now = Clock::Now();
    const engine::LocalDateTime today = Clock::ToLocal(now);
    const auto todayAtTime =
        Clock::FromLocal({today.year, today.month, today.day, NOTIFICATION_HOUR, 0, 0});
    // For `_day` 1, 19:00 gives 1 - 1 = 0 days and so today, while 21:00 gives 1 + 0 = 1 and so
    // tomorrow; exactly on the hour still counts as today.
    const int shift = now <= todayAtTime ? -1 : 0;
    const std::string channel = NotificationsChannelName();
    for (const auto& description : list) {
        const int days = description._day + shift;
        const std::string key = channel + "_" + std::to_string(days);
        if (StillPending(key)) {
            continue;
        }
        // The day may run past the end of the month and is left to the calendar: day 30 plus 3 is
        // day 33, the 2nd of the next month after a month of 31 days. Building it from local
        // fields keeps the hour the same across a clock change.
        const auto fireTime =
            Clock::FromLocal({today.year, today.month, today.day + days, NOTIFICATION_HOUR, 0, 0});
        const int id = client()->SendNotification(texts().Translate(description.TitleTerm()),
                                                  texts().Translate(description.MessageTerm()),
                                                  fireTime, channel);
        // An id of 0 is not stored, so the next pass tries this entry again.
        if (id != 0) {
            PlayerPrefs::SetInt(key, id);
        }
    }
}

// The local clock is set to 08:mm:ss (of the next day when late) rather than hours added, so
// that a move across a daylight-saving change still lands at eight.
NotificationController::Date NotificationController::RewardNotificationTime(Date date) {
    // Moves a date outside the allowed hours to the next morning hour and returns one inside them
    // unchanged apart from dropped fractions of a second. The first hour is allowed, the late one
    // is not.
    date = std::chrono::floor<std::chrono::seconds>(date);
    engine::LocalDateTime local = Clock::ToLocal(date);
    if (local.hour >= EARLIER_NOTIFICATION_TIME && local.hour < LATE_NOTIFICATION_TIME) {
        return date;
    }
    if (local.hour >= LATE_NOTIFICATION_TIME) {
        ++local.day; // the calendar takes the overflow into the next month
    }
    // Minutes and seconds stay: 03:15:20 becomes 08:15:20 on the same day, since only late hours
    // advance the day.
    local.hour = EARLIER_NOTIFICATION_TIME;
    local.millisecond = 0;
    return Clock::FromLocal(local);
}

void NotificationController::ScheduleRewardNotifications(
    const std::vector<NotificationSettings::NotificationDescription>& list, Date date,
    const std::string& key) {
    if (list.empty()) {
        return;
    }
    const std::string channel = NotificationsChannelName();
    const std::string fullKey = channel + "_" + key;
    // One reminder per key is pending at a time; while the stored one is scheduled, a new date
    // does not replace it.
    if (StillPending(fullKey)) {
        return;
    }
    // One description is drawn at random for variety in the text; the draw relies on the list not
    // being empty, which was tested above.
    const auto& description = list[std::size_t(engine::Random::Range(0, int(list.size())))];
    const int id = client()->SendNotification(texts().Translate(description.TitleTerm()),
                                              texts().Translate(description.MessageTerm()),
                                              RewardNotificationTime(date), channel);
    // The id is stored only on success, so a refused reminder is tried again by the next pass.
    if (id != 0) {
        PlayerPrefs::SetInt(fullKey, id);
    }
}

} // namespace game
