/*
 * Tests the path of a local notification from the settings lists to the stored row. The controller
 * takes day numbers, reward dates, texts and a client, works out fire times when it starts, and
 * saves the ids in PlayerPrefs so that a later run knows what is still pending. The client keeps
 * rows in an SQLite file, or in memory, and judges them delivered by the clock. Nearly every test
 * therefore fixes the clock first and resets it at the end. A language change cancels what is
 * pending and schedules it again with new texts.
 */
#include "engine/platform/LocalNotificationClient.h"
#include "game/services/LocalizedNotificationTexts.h"
#include "game/services/NotificationController.h"
#include "game/services/NotificationTexts.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace game {
namespace {

using engine::Clock;
using engine::LocalNotificationClient;
using engine::NotificationStatus;
using engine::PlayerPrefs;
using std::chrono::hours;
using std::chrono::minutes;
using Description = NotificationSettings::NotificationDescription;

// A local time in June 2026. Going through the local calendar keeps expectations such as eight in
// the evening true in whatever zone the tests run.
Clock::TimePoint At(int day, int hour, int minute, int second = 0) {
    return Clock::FromLocal({2026, 6, day, hour, minute, second});
}

TEST(LocalNotificationClientTest, KeepsIdsStatusesAndCancellingAcrossRuns) {
    testing::TempFolder folder;
    // The clock decides between scheduled and delivered, so it is fixed before the first
    // notification is sent.
    Clock::Set(At(10, 12, 0));
    int first = 0;
    int second = 0;
    {
        // The scope closes this client, so the next one on the same folder can know the channel
        // and the ids only from the file.
        LocalNotificationClient client(folder.path());
        EXPECT_TRUE(client.GetChannel("c").id.empty());
        client.RegisterChannel({"c", "Rushline Channel", "For Generic notifications"});
        // The text has single and double quotes, which would break an SQL statement that was put
        // together by pasting it in. It is compared again after the restart.
        first = client.SendNotification("T1", "it's O'Neil's \"ride\"", At(10, 20, 0), "c");
        second = client.SendNotification("T2", "later", At(12, 20, 0), "c");
        EXPECT_GT(second, first);
    }
    LocalNotificationClient client(folder.path());
    EXPECT_EQ(client.GetChannel("c").name, "Rushline Channel");
    EXPECT_EQ(client.CheckScheduledNotificationStatus(first), NotificationStatus::Scheduled);
    // Exactly the fire time of the first notification: it counts as delivered from that moment,
    // not only after it.
    Clock::Set(At(10, 20, 0));
    EXPECT_EQ(client.CheckScheduledNotificationStatus(first), NotificationStatus::Delivered);
    // Cancelling touches pending notifications only. The delivered one keeps its status, and the
    // cancelled one keeps its row, which is why three rows are listed below.
    client.CancelAllNotifications();
    EXPECT_EQ(client.CheckScheduledNotificationStatus(first), NotificationStatus::Delivered);
    EXPECT_EQ(client.CheckScheduledNotificationStatus(second), NotificationStatus::Cancelled);
    EXPECT_EQ(client.CheckScheduledNotificationStatus(9999), NotificationStatus::Unknown);
    const int third = client.SendNotification("T3", "x", At(13, 20, 0), "c");
    EXPECT_GT(third, second); // ids are never reused
    const auto all = client.Notifications();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, "it's O'Neil's \"ride\"");
    EXPECT_EQ(all[2].status, NotificationStatus::Scheduled);
    Clock::Reset();
}

// Rows as an edited store may hold them: fire times past what a time point holds (year 2534 and
// before year 1) read as the farthest times instead of overflowing the clock.
TEST(LocalNotificationClientTest, StoredFireTimesPastTheClocksRangeStayInIt) {
    testing::TempFolder folder;
    Clock::Set(At(10, 12, 0));
    { LocalNotificationClient made(folder.path()); }
    // The rows are written with SQLite directly, since they stand for values that did not come
    // through the client. The client made and closed just before has created the file and its
    // table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / LocalNotificationClient::FILE_NAME).c_str(), &db), SQLITE_OK);
    // Both fire times fit SQLite's 64-bit integer, so the insert succeeds and the range matters
    // only when the client reads them.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO notifications(channel, title, text, fire_time, status) "
                           "VALUES ('c', 'far', '', 17803444000, 'scheduled'), "
                           "('c', 'long ago', '', -9000000000000000000, 'scheduled')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LocalNotificationClient client(folder.path());
    const auto all = client.Notifications();
    ASSERT_EQ(all.size(), 2u);
    // The order of the two times survives the limiting: the far one is still to come and the old
    // one has passed.
    EXPECT_EQ(all[0].status, NotificationStatus::Scheduled);
    EXPECT_EQ(all[1].status, NotificationStatus::Delivered);
    EXPECT_EQ(client.CheckScheduledNotificationStatus(all[0].id), NotificationStatus::Scheduled);
    Clock::Reset();
}

TEST(LocalNotificationClientTest, ADamagedFileIsLeftAloneAndTheRunGoesOnInMemory) {
    testing::TempFolder folder;
    // A run of one letter has no SQLite header, so the file cannot be opened as a database.
    const std::string garbage(4096, 'x');
    testing::WriteText(folder / LocalNotificationClient::FILE_NAME, garbage);
    testing::LogCapture log;
    LocalNotificationClient client(folder.path());
    EXPECT_TRUE(client.inMemory());
    EXPECT_TRUE(log.Has("notifications.db")) << log.All();
    EXPECT_GT(client.SendNotification("t", "x", At(10, 20, 0), "c"), 0);
    // The notification just sent went to memory only, so the file's content must be the same as
    // before.
    EXPECT_EQ(testing::ReadText(folder / LocalNotificationClient::FILE_NAME), garbage);
}

// Texts that say which language they are in, and can switch it.
class TwoLanguages : public NotificationTexts {
public:
    // The language stands in front of the term, as in "en:notificationTitle_1", so a scheduled
    // title shows which language was current when it was made.
    std::string Translate(const std::string& term) const override { return language + ":" + term; }
    // The language is changed before the event is raised, because listeners translate their texts
    // again during the call.
    void Switch(std::string to) {
        language = std::move(to);
        languageChanged.Invoke();
    }
    std::string language = "en";
};

// A world with the notification service, the player's store and a controller about to start.
struct Fixture {
    // The numbers become the description entries of the three lists. By default there is one
    // reminder, one daily and one offline entry, so a fixture given two reminders schedules four
    // notifications. The controller starts only with the first world step, and a test can change
    // the dates or texts until then.
    explicit Fixture(std::shared_ptr<LocalNotificationClient> service,
                     std::vector<int> reminders = {1}, std::vector<int> daily = {100},
                     std::vector<int> offline = {200})
        : client(std::move(service)) {
        auto settings = std::make_shared<NotificationSettings>();
        for (int d : reminders) {
            settings->_notifications.push_back(Description{d});
        }
        for (int d : daily) {
            settings->_dailyReward.push_back(Description{d});
        }
        for (int d : offline) {
            settings->_offlineReward.push_back(Description{d});
        }
        controller = world.CreateObject("Notifications")->AddComponent<NotificationController>();
        controller->SetSettings(settings);
        controller->SetClient(client.get());
        controller->SetTexts(&texts);
        // The functions read the members when they are called, so a date set after construction
        // still counts. They hold a pointer to this fixture, which must stay where it is.
        controller->SetRewardDates([this] { return dailyReady; }, [this] { return offlineFull; });
    }
    // Leaves out delivered and cancelled rows, which Notifications still returns. The order is
    // kept.
    std::vector<engine::ScheduledNotification> Pending() const {
        std::vector<engine::ScheduledNotification> pending;
        for (auto& n : client->Notifications()) {
            if (n.status == NotificationStatus::Scheduled) {
                pending.push_back(n);
            }
        }
        return pending;
    }

    std::shared_ptr<LocalNotificationClient> client;
    TwoLanguages texts;
    // Both default reward times lie in the daytime, so the quiet hours do not move them.
    Clock::TimePoint dailyReady = At(11, 14, 45);
    Clock::TimePoint offlineFull = At(11, 15, 0);
    // Declared after the client and the texts, so it is destroyed before them. The controller in
    // it holds plain pointers to both.
    engine::World world;
    NotificationController* controller = nullptr;
};

// The id of the controller's channel, and also the start of each PlayerPrefs key that holds a
// notification id.
const std::string CHANNEL = "comrushlinegame_channel";

TEST(NotificationControllerTest, RemindersFireAtTheNextEightPmUnderTheirDayKey) {
    // The number at the end of the key is how many days after today the reminder fires, not the
    // day in the settings. Day 3 before eight in the evening gives today plus 2, key 2. Day 2 on
    // the 30th at 21:00 counts from the next evening, so it fires on 2 July, also key 2. Exactly
    // 20:00:00 still counts as today, one second later does not.
    struct Case {
        Clock::TimePoint now;
        int day;
        Clock::TimePoint fires;
        std::string key;
    } cases[] = {
        {At(10, 19, 59), 1, At(10, 20, 0), CHANNEL + "_0"},
        {At(10, 20, 0), 1, At(10, 20, 0), CHANNEL + "_0"},
        {At(10, 20, 1), 1, At(11, 20, 0), CHANNEL + "_1"},
        {At(10, 19, 59), 3, At(12, 20, 0), CHANNEL + "_2"},
        {At(30, 21, 0), 2, Clock::FromLocal({2026, 7, 2, 20, 0, 0}), CHANNEL + "_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Clock::Format(c.now) + " day " + std::to_string(c.day));
        testing::MemoryPrefs prefs;
        Clock::Set(c.now);
        // The reward lists are empty, so the reminder is the only notification.
        Fixture f(LocalNotificationClient::InMemory(), {c.day}, {}, {});
        f.world.Step();
        const auto all = f.client->Notifications();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(Clock::Format(all[0].fireTime), Clock::Format(c.fires));
        EXPECT_EQ(all[0].channel, CHANNEL);
        // The texts go by the day from the settings, unlike the key, which goes by the days from
        // now.
        EXPECT_EQ(all[0].title, "en:notificationTitle_" + std::to_string(c.day));
        EXPECT_EQ(all[0].text, "en:notificationMessage_" + std::to_string(c.day));
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), all[0].id);
    }
    Clock::Reset();
}

TEST(NotificationControllerTest, RewardNotificationsStayOutOfTheQuietHours) {
    // The quiet hours run from 22:00 up to, but not including, 8:00. A time inside them moves to
    // the next eight o'clock and keeps its minutes and seconds: 23:30 becomes 8:30 the next day,
    // and 5:10 becomes 8:10 the same day. The times 21:59 and 8:00 stay as they are.
    struct Case {
        Clock::TimePoint ready;
        Clock::TimePoint fires;
    } cases[] = {
        {At(10, 23, 30), At(11, 8, 30)},  {At(10, 5, 10), At(10, 8, 10)},
        {At(10, 14, 45), At(10, 14, 45)}, {At(10, 22, 0, 5), At(11, 8, 0, 5)},
        {At(10, 21, 59), At(10, 21, 59)}, {At(10, 0, 0), At(10, 8, 0)},
        {At(10, 8, 0), At(10, 8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Clock::Format(c.ready));
        // The extra 700 milliseconds must not carry the result into another second.
        EXPECT_EQ(Clock::Format(NotificationController::RewardNotificationTime(
                      c.ready + std::chrono::milliseconds(700))),
                  Clock::Format(c.fires));
    }
}

// The local clock for the length of a test: a zone with daylight saving.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) {
            // Kept as a copy, because the text getenv points to may change once setenv is called.
            _before = before;
        }
        setenv("TZ", zone, 1);
        // The C library takes over the new zone here; setting the variable alone is not enough for
        // every time function.
        tzset();
    }
    ~TimeZone() {
        // A variable that was not set is removed again, since an empty TZ would not mean the same
        // as none.
        if (_before) {
            setenv("TZ", _before->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before.
    std::optional<std::string> _before;
};

// A reward ready in the night before the clocks go forward, or late on the evening before they
// go back, is still announced at eight by the local clock, not an hour off.
TEST(NotificationControllerTest, QuietHoursEndAtEightAcrossDaylightSavingChanges) {
    // Must come before any conversion, as the cases hold calendar fields that are turned into time
    // points in this zone.
    TimeZone berlin("Europe/Berlin");
    // In the first case 1:30:15 to 8:30:15 is seven hours on the clock but only six in real time,
    // so adding seven hours would end at 9:30:15. In the second case nine hours on the clock take
    // ten, and adding nine would end at 7:30.
    struct Case {
        engine::LocalDateTime ready;
        engine::LocalDateTime fires;
    } cases[] = {
        {{2026, 3, 29, 1, 30, 15}, {2026, 3, 29, 8, 30, 15}},  // 02:00 becomes 03:00
        {{2026, 10, 24, 23, 30, 0}, {2026, 10, 25, 8, 30, 0}}, // 03:00 becomes 02:00
        {{2026, 3, 28, 22, 10, 0}, {2026, 3, 29, 8, 10, 0}},
    };
    for (const Case& c : cases) {
        const auto fires =
            NotificationController::RewardNotificationTime(Clock::FromLocal(c.ready));
        SCOPED_TRACE(Clock::Format(Clock::FromLocal(c.ready)));
        EXPECT_EQ(Clock::Format(fires), Clock::Format(Clock::FromLocal(c.fires)));
        EXPECT_EQ(Clock::ToLocal(fires).hour, 8);
    }
}

TEST(NotificationControllerTest, RegistersItsChannelAndSchedulesBothRewards) {
    testing::MemoryPrefs prefs;
    Clock::Set(At(10, 12, 0));
    Fixture f(LocalNotificationClient::InMemory(), {1, 2}, {100, 101}, {200});
    // Moved into the quiet hours before the first step, so the daily reward is expected at 8:30
    // the next morning.
    f.dailyReady = At(10, 23, 30);
    f.world.Step();
    EXPECT_EQ(NotificationController::instance(), f.controller);
    const engine::NotificationChannel channel = f.client->GetChannel(CHANNEL);
    EXPECT_EQ(channel.name, "Rushline Channel");
    EXPECT_EQ(channel.description, "For Generic notifications");
    EXPECT_EQ(channel.importance, engine::NotificationImportance::Default);
    EXPECT_FALSE(channel.enableLights || channel.enableVibration || channel.canShowBadge);
    const auto all = f.client->Notifications();
    // Two reminders, then one daily and one offline notification, in that order. The daily list
    // has two entries, but only one of them is used.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(Clock::Format(all[2].fireTime), Clock::Format(At(11, 8, 30)));
    // Either entry of the daily list may be picked, so the test accepts both titles.
    EXPECT_TRUE(all[2].title == "en:notificationTitle_100" ||
                all[2].title == "en:notificationTitle_101");
    EXPECT_EQ(all[3].title, "en:notificationTitle_200");
    EXPECT_EQ(PlayerPrefs::GetInt(CHANNEL + "_daily"), all[2].id);
    EXPECT_EQ(PlayerPrefs::GetInt(CHANNEL + "_offline"), all[3].id);
    Clock::Reset();
}

// The stored ids carry the pending notifications over a restart; delivered ones are replaced.
TEST(NotificationControllerTest, ARestartSchedulesOnlyWhatIsNoLongerPending) {
    testing::TempFolder folder;
    // The store must be on disk here as well. The client's rows survive a restart, but without the
    // saved ids the controller could not tell which of them are its own.
    engine::PlayerPrefs::Open(folder.path());
    Clock::Set(At(10, 12, 0));
    {
        Fixture f(std::make_shared<LocalNotificationClient>(folder.path()), {1, 2});
        f.world.Step();
        EXPECT_EQ(f.client->Notifications().size(), 4u);
    }
    {
        Fixture f(std::make_shared<LocalNotificationClient>(folder.path()), {1, 2});
        f.world.Step();
        // All four saved ids are still scheduled, so the second run adds nothing.
        EXPECT_EQ(f.client->Notifications().size(), 4u);
    }
    Clock::Set(At(10, 21, 0)); // the first reminder (today 20:00) has been delivered
    {
        // At 21:00 day 1 means the 11th and day 2 the 12th. The 11th is already taken by the
        // reminder that the first run planned for day 2, under key 1, so only the one for the 12th
        // is new. That makes five rows, four of them pending.
        Fixture f(std::make_shared<LocalNotificationClient>(folder.path()), {1, 2});
        f.world.Step();
        const auto all = f.client->Notifications();
        ASSERT_EQ(all.size(), 5u);
        EXPECT_EQ(all[0].status, NotificationStatus::Delivered);
        EXPECT_EQ(Clock::Format(all[4].fireTime), Clock::Format(At(12, 20, 0)));
        EXPECT_EQ(PlayerPrefs::GetInt(CHANNEL + "_2"), all[4].id);
        EXPECT_EQ(f.Pending().size(), 4u);
    }
    engine::PlayerPrefs::Close();
    Clock::Reset();
}

TEST(NotificationControllerTest, ChangingTheLanguageReschedulesEverythingInIt) {
    testing::MemoryPrefs prefs;
    Clock::Set(At(10, 12, 0));
    Fixture f(LocalNotificationClient::InMemory(), {1, 3});
    f.world.Step();
    ASSERT_EQ(f.Pending().size(), 4u);
    f.texts.Switch("de");
    const auto pending = f.Pending();
    ASSERT_EQ(pending.size(), 4u);
    for (const auto& n : pending) {
        EXPECT_TRUE(n.title.starts_with("de:")) << n.title;
    }
    // The four cancelled English rows stay beside the four German ones.
    EXPECT_EQ(f.client->Notifications().size(), 8u);
    // The texts outlive the controller, so it has to end its subscription when it is destroyed.
    // Otherwise the next switch would call into a dead object.
    f.world.DestroyImmediate(&f.controller->gameObject());
    f.texts.Switch("fr"); // a destroyed controller no longer listens
    EXPECT_EQ(f.client->Notifications().size(), 8u);
    Clock::Reset();
}

TEST(NotificationControllerTest, MissingListsOrRewardDatesScheduleNothing) {
    testing::MemoryPrefs prefs;
    testing::LogCapture log;
    Clock::Set(At(10, 12, 0));
    // With no entries in the lists nothing is scheduled, although both reward dates are set.
    Fixture empty(LocalNotificationClient::InMemory(), {}, {}, {});
    empty.world.Step();
    EXPECT_TRUE(empty.client->Notifications().empty());

    Fixture noDates(LocalNotificationClient::InMemory(), {1});
    // Empty functions in place of the dates leave out both rewards and log the reason. The
    // reminder does not need them and is still scheduled.
    noDates.controller->SetRewardDates({}, {});
    noDates.world.Step();
    EXPECT_EQ(noDates.client->Notifications().size(), 1u);
    EXPECT_TRUE(log.Has("the daily reward and the offline earning must exist")) << log.All();
    Clock::Reset();
}

// The texts of the translation tables in the current language; a change of language
// reschedules everything in the new one, and a term no table has keeps its English default.
TEST(NotificationTextsTest, TranslationTablesGiveTheTextsAndALanguageChangeReschedules) {
    testing::MemoryPrefs prefs;
    engine::Localization::Reset();
    engine::Localization::AddLanguage(
        {"English",
         "en",
         false,
         {{"notificationTitle_1", "Ride on"}, {"notificationTitle_100", "Reward"}}});
    engine::Localization::AddLanguage(
        {"Russian",
         "ru",
         false,
         {{"notificationTitle_1", "Вперёд"}, {"notificationTitle_100", "Награда"}}});
    engine::Localization::SetCurrentLanguage("English");
    Clock::Set(At(10, 12, 0));
    {
        // Declared before the fixture, so the texts are still there when the fixture and its
        // controller are destroyed.
        LocalizedNotificationTexts texts;
        EXPECT_EQ(texts.Translate("notificationTitle_1"), "Ride on");
        EXPECT_EQ(texts.Translate("notificationMessage_1"),
                  "The next level is ready. Jump back in!");

        Fixture f(LocalNotificationClient::InMemory(), {1}, {100}, {});
        // Replaces the fixture's own texts before the first step, so the controller starts with
        // the translation tables.
        f.controller->SetTexts(&texts);
        f.world.Step();
        ASSERT_EQ(f.Pending().size(), 2u);
        EXPECT_EQ(f.Pending()[0].title, "Ride on");

        // Setting the language is enough: the texts pass the change on to the controller, which
        // has rescheduled both notifications by the time the call returns.
        engine::Localization::SetCurrentLanguage("Russian");
        const auto pending = f.Pending();
        ASSERT_EQ(pending.size(), 2u);
        EXPECT_EQ(pending[0].title, "Вперёд");
        EXPECT_EQ(pending[1].title, "Награда");
        // Two cancelled English rows and two pending Russian ones.
        EXPECT_EQ(f.client->Notifications().size(), 4u);
        f.world.DestroyImmediate(&f.controller->gameObject());
    }
    engine::Localization::SetCurrentLanguage("English"); // nobody listens any more
    engine::Localization::Reset();
    Clock::Reset();
}

TEST(NotificationTextsTest, EnglishDefaultsNeverShowARawTerm) {
    EnglishNotificationTexts english;
    // Number 1 has a text of its own. Number 42 has none and falls back to a general title and
    // message, so a player never sees the term itself.
    EXPECT_EQ(english.Translate("notificationTitle_1"), "Your ride is waiting");
    EXPECT_EQ(english.Translate("notificationTitle_42"), "Rushline");
    EXPECT_EQ(english.Translate("notificationMessage_42"), "Come back and ride!");
}

} // namespace
} // namespace game
