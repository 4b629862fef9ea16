#pragma once

#include "engine/core/Clock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

enum class NotificationImportance : std::uint8_t { None, Low, Default, High };

// A channel of notifications, as the device lists them to the player.
struct NotificationChannel {
    std::string id; // empty: no such channel
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool enableLights = false;
    bool enableVibration = false;
    bool canShowBadge = false;
};

enum class NotificationStatus : std::uint8_t {
    Unknown,   // no notification has this id
    Scheduled, // still pending
    Delivered, // its fire time has passed
    Cancelled,
};

// One notification as the client keeps it.
struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    Clock::TimePoint fireTime{};
    NotificationStatus status = NotificationStatus::Unknown;
};

// The device's local-notification service, kept by this local client in its own SQLite file
// "notifications.db" in the data folder (tables `channels` and `notifications`), so that ids,
// "still pending" and "cancel all" hold across runs. A notification whose fire time has passed
// (on engine::Clock) reports itself delivered. Every value reaches SQLite as a bound parameter.
//
// A file that cannot be opened or is damaged is never written over: an error line names it and
// the client keeps its records in memory for the run.
class LocalNotificationClient {
public:
    static constexpr const char* FILE_NAME = "notifications.db";

    explicit LocalNotificationClient(const std::filesystem::path& dataFolder);
    static std::unique_ptr<LocalNotificationClient> InMemory();
    ~LocalNotificationClient();
    LocalNotificationClient(const LocalNotificationClient&) = delete;
    LocalNotificationClient& operator=(const LocalNotificationClient&) = delete;

    // The client of the run, opened by the start-up on the data folder; nullptr before.
    static LocalNotificationClient* Current();
    static void Use(std::unique_ptr<LocalNotificationClient> client); // empty to close

    NotificationChannel GetChannel(const std::string& id) const; // id empty when unknown
    void RegisterChannel(const NotificationChannel& channel);    // replaces one with that id
    // Schedules a notification and gives its id (ids count up and are never reused); 0 when it
    // could not be stored.
    int SendNotification(const std::string& title, const std::string& text,
                         Clock::TimePoint fireTime, const std::string& channelId);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void CancelAllNotifications(); // every pending one becomes cancelled

    std::vector<ScheduledNotification> Notifications() const; // every one, oldest first
    bool inMemory() const { return _file.empty(); }

private:
    struct InMemoryTag {};
    explicit LocalNotificationClient(InMemoryTag);
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    bool Prepare(std::string& error);
    void OpenInMemory();

    std::filesystem::path _file; // empty when the records live in memory
    std::unique_ptr<sqlite3, Closer> _db;
};

std::string_view ToString(NotificationStatus status);

} // namespace engine
