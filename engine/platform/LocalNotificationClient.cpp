/*
 * Stores notification channels and notifications in SQLite and works out from the clock whether
 * one has been delivered. The constructor opens the file, lets Prepare check it and create the
 * tables, and falls back to a database in memory if either fails. No timer runs here: a row stays
 * 'scheduled' past its fire time until CheckScheduledNotificationStatus or CancelAllNotifications
 * updates it, while Notifications adjusts only the copies it returns. Current hands out the client
 * that Use installed.
 */
#include "engine/platform/LocalNotificationClient.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

std::unique_ptr<LocalNotificationClient>& CurrentClient() {
    static std::unique_ptr<LocalNotificationClient> client;
    return client;
}

// A prepared statement, finalised however the call ends.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db) {
            sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before
        // Step. Parameter indexes start at 1, while the columns read by Text and Int start at 0.
        sqlite3_bind_text(_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    // SQLITE_MISUSE is neither SQLITE_ROW nor SQLITE_DONE, so a caller that tests the result sees
    // a failed prepare as a failed step.
    int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_MISUSE; }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(_stmt, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// Drops the fraction of a second: a fire time of 100.9 s is stored as 100, so the notification can
// count as delivered a little under a second early.
std::int64_t ToSeconds(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// A stored fire time past what a time point holds (a damaged or edited store) is taken as the
// farthest time that can be held, instead of overflowing its nanoseconds.
Clock::TimePoint FromSeconds(std::int64_t s) {
    using std::chrono::seconds;
    // With 64-bit nanoseconds the limit is 9223372036 seconds, about 292 years either side of the
    // epoch.
    constexpr std::int64_t LIMIT =
        std::chrono::duration_cast<seconds>(Clock::TimePoint::max().time_since_epoch()).count();
    return Clock::TimePoint(seconds(std::clamp(s, -LIMIT, LIMIT)));
}

// These words must match the ones in the table's CHECK and in the SQL statements below; other text
// becomes Unknown.
NotificationStatus StatusFromText(const std::string& text) {
    if (text == "scheduled") {
        return NotificationStatus::Scheduled;
    }
    if (text == "delivered") {
        return NotificationStatus::Delivered;
    }
    if (text == "cancelled") {
        return NotificationStatus::Cancelled;
    }
    return NotificationStatus::Unknown;
}

// AUTOINCREMENT keeps the ids of deleted rows from being handed out again, and IF NOT EXISTS
// leaves the records of earlier runs in place.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS channels(
  id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
  importance INTEGER NOT NULL, lights INTEGER NOT NULL, vibration INTEGER NOT NULL,
  badge INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notifications(
  id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, title TEXT NOT NULL,
  text TEXT NOT NULL, fire_time INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('scheduled','delivered','cancelled')));
)";

} // namespace

std::string_view ToString(NotificationStatus status) {
    switch (status) {
    case NotificationStatus::Scheduled:
        return "Scheduled";
    case NotificationStatus::Delivered:
        return "Delivered";
    case NotificationStatus::Cancelled:
        return "Cancelled";
    case NotificationStatus::Unknown:
        break;
    }
    return "Unknown";
}

void LocalNotificationClient::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

LocalNotificationClient::LocalNotificationClient(const std::filesystem::path& dataFolder)
    : _file(dataFolder / FILE_NAME) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership is taken before rc is looked at, because sqlite3_open_v2 usually gives a handle
    // even on failure and it has to be closed.
    _db.reset(db);
    std::string error;
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot be opened";
    } else {
        Prepare(error);
    }
    if (!error.empty()) {
        // Logged first, since OpenInMemory clears _file and the path would be missing from the
        // message.
        Log::Error("Notifications: " + _file.string() + ": " + error +
                   "; notifications are kept for this run only");
        OpenInMemory();
    }
}

LocalNotificationClient::LocalNotificationClient(InMemoryTag) {
    OpenInMemory();
}

std::unique_ptr<LocalNotificationClient> LocalNotificationClient::InMemory() {
    return std::unique_ptr<LocalNotificationClient>(new LocalNotificationClient(InMemoryTag{}));
}

LocalNotificationClient::~LocalNotificationClient() = default;

void LocalNotificationClient::OpenInMemory() {
    // Must come before Prepare, which takes an empty path to mean that the WAL and sync settings
    // are left out.
    _file.clear();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // In the fallback case this also closes the connection to the file that failed.
    _db.reset(db);
    std::string error;
    Prepare(error);
}

// WAL and full sync as the preference store has them; a quick check finds a damaged file
// before anything is written to it.
bool LocalNotificationClient::Prepare(std::string& error) {
    sqlite3* db = _db.get();
    {
        // The inner block finalises the check before the setup runs: a statement still standing on
        // its row keeps a read open, and SQLite refuses to switch to WAL during one.
        Statement check(db, "PRAGMA quick_check");
        if (!check || check.Step() != SQLITE_ROW || check.Text(0) != "ok") {
            error = std::string("damaged (") + sqlite3_errmsg(db) + ")";
            return false;
        }
    }
    char* message = nullptr;
    const std::string setup =
        std::string(_file.empty() ? "" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") +
        SCHEMA;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot create its tables";
        sqlite3_free(message);
        return false;
    }
    return true;
}

LocalNotificationClient* LocalNotificationClient::Current() {
    return CurrentClient().get();
}

void LocalNotificationClient::Use(std::unique_ptr<LocalNotificationClient> client) {
    // Destroys the previous client, which closes its database; pointers obtained earlier from
    // Current dangle after this.
    CurrentClient() = std::move(client);
}

NotificationChannel LocalNotificationClient::GetChannel(const std::string& id) const {
    Statement s(_db.get(), "SELECT id, name, description, importance, lights, vibration, badge "
                           "FROM channels WHERE id = ?1");
    s.Bind(1, id);
    NotificationChannel channel;
    if (s.Step() == SQLITE_ROW) {
        channel.id = s.Text(0);
        channel.name = s.Text(1);
        channel.description = s.Text(2);
        channel.importance = NotificationImportance(s.Int(3));
        channel.enableLights = s.Int(4) != 0;
        channel.enableVibration = s.Int(5) != 0;
        channel.canShowBadge = s.Int(6) != 0;
    }
    return channel;
}

void LocalNotificationClient::RegisterChannel(const NotificationChannel& channel) {
    // The primary key on id is what makes this replace an existing channel. The values follow the
    // column order in SCHEMA.
    Statement s(_db.get(), "INSERT OR REPLACE INTO channels VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.Bind(1, channel.id).Bind(2, channel.name).Bind(3, channel.description);
    s.Bind(4, std::int64_t(channel.importance)).Bind(5, std::int64_t(channel.enableLights));
    s.Bind(6, std::int64_t(channel.enableVibration)).Bind(7, std::int64_t(channel.canShowBadge));
    if (s.Step() != SQLITE_DONE) {
        Log::Error("Notifications: cannot store the channel " + channel.id + ": " +
                   sqlite3_errmsg(_db.get()));
    }
}

int LocalNotificationClient::SendNotification(const std::string& title, const std::string& text,
                                              Clock::TimePoint fireTime,
                                              const std::string& channelId) {
    Statement s(_db.get(), "INSERT INTO notifications(channel, title, text, fire_time, status) "
                           "VALUES (?1, ?2, ?3, ?4, 'scheduled')");
    s.Bind(1, channelId).Bind(2, title).Bind(3, text).Bind(4, ToSeconds(fireTime));
    if (s.Step() != SQLITE_DONE) {
        Log::Error(std::string("Notifications: cannot schedule a notification: ") +
                   sqlite3_errmsg(_db.get()));
        return 0;
    }
    // Row ids start at 1 here, which leaves 0 free to mean failure. A fire time already past is
    // stored like the others, and the next status query reports it delivered.
    return int(sqlite3_last_insert_rowid(_db.get()));
}

// A pending notification whose time has come is marked delivered on the way.
NotificationStatus LocalNotificationClient::CheckScheduledNotificationStatus(int id) const {
    Statement s(_db.get(), "SELECT status, fire_time FROM notifications WHERE id = ?1");
    s.Bind(1, std::int64_t(id));
    if (s.Step() != SQLITE_ROW) {
        return NotificationStatus::Unknown;
    }
    const NotificationStatus status = StatusFromText(s.Text(0));
    // A fire time equal to now counts as past. For a stored 100, a clock at 99.5 still gives
    // Scheduled and one at 100 gives Delivered.
    if (status != NotificationStatus::Scheduled || FromSeconds(s.Int(1)) > Clock::Now()) {
        return status;
    }
    // Once this is stored, a later CancelAllNotifications or a clock set back no longer changes
    // the status.
    Statement deliver(_db.get(), "UPDATE notifications SET status = 'delivered' WHERE id = ?1");
    deliver.Bind(1, std::int64_t(id));
    deliver.Step();
    return NotificationStatus::Delivered;
}

void LocalNotificationClient::CancelAllNotifications() {
    // The order matters: this cancels what lies ahead, and the rows it leaves scheduled are due.
    // Swapped, the other update would mark pending ones delivered. With the clock at 100.5 the
    // bound is 100, so a row at 100 becomes delivered and one at 101 cancelled.
    Statement s(_db.get(), "UPDATE notifications SET status = 'cancelled' "
                           "WHERE status = 'scheduled' AND fire_time > ?1");
    s.Bind(1, ToSeconds(Clock::Now()));
    s.Step();
    Statement delivered(_db.get(), "UPDATE notifications SET status = 'delivered' "
                                   "WHERE status = 'scheduled'");
    delivered.Step();
}

std::vector<ScheduledNotification> LocalNotificationClient::Notifications() const {
    Statement s(
        _db.get(),
        "SELECT id, channel, title, text, fire_time, status FROM notifications ORDER BY id");
    std::vector<ScheduledNotification> all;
    while (s.Step() == SQLITE_ROW) {
        ScheduledNotification n;
        n.id = int(s.Int(0));
        n.channel = s.Text(1);
        n.title = s.Text(2);
        n.text = s.Text(3);
        n.fireTime = FromSeconds(s.Int(4));
        const NotificationStatus stored = StatusFromText(s.Text(5));
        n.status = stored == NotificationStatus::Scheduled && n.fireTime <= Clock::Now()
                       ? NotificationStatus::Delivered
                       : stored;
        all.push_back(std::move(n));
    }
    return all;
}

} // namespace engine
