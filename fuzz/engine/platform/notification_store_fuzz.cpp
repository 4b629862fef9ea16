// Arbitrary rows in the notification store, as a damaged or hand-edited notifications.db may
// hold them, through the local notification client. The input is split at NUL bytes into
// fields, six per row of `notifications` (id, channel, title, text, fire time, status) after
// seven of one row of `channels`; a field is stored as an integer when it reads as one, else as
// text, so that columns hold values of any kind. Whatever is stored, the client must open the
// file, list every row, report a status for every id, keep ids counting up past every stored one,
// and cancel only what is pending.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalNotificationClient.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Bind(sqlite3_stmt* statement, int index, std::string_view field) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (!field.empty() && error == std::errc() && end == field.data() + field.size()) {
        sqlite3_bind_int64(statement, index, number);
    } else {
        sqlite3_bind_text(statement, index, field.data(), int(field.size()), SQLITE_TRANSIENT);
    }
}

// Runs sql once per group of `count` fields, binding them in order.
void InsertRows(sqlite3* db, const char* sql, std::vector<std::string_view>& fields, int count,
                int rows) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    for (int row = 0; row < rows && fields.size() >= std::size_t(count); ++row) {
        for (int i = 0; i < count; ++i) {
            Bind(statement, i + 1, fields[std::size_t(i)]);
        }
        sqlite3_step(statement); // a row the table's constraints refuse is simply not there
        sqlite3_reset(statement);
        fields.erase(fields.begin(), fields.begin() + count);
    }
    sqlite3_finalize(statement);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    engine::Clock::Set(engine::Clock::FromLocal({2026, 6, 1, 12, 0, 0}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::path("/dev/shm").append("rushline-notes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The client's own tables first, then the rows of the input.
        engine::LocalNotificationClient made(folder);
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        fields.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    sqlite3* db = nullptr;
    sqlite3_open((folder / engine::LocalNotificationClient::FILE_NAME).c_str(), &db);
    InsertRows(db, "INSERT INTO channels VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", fields, 7, 1);
    InsertRows(db,
               "INSERT INTO notifications(id, channel, title, text, fire_time, status) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
               fields, 6, 64);
    sqlite3_close(db);

    {
        engine::LocalNotificationClient client(folder);
        if (client.inMemory()) {
            std::abort(); // a sound file with odd rows is still the store
        }
        client.GetChannel("");
        const std::vector<engine::ScheduledNotification> stored = client.Notifications();
        int highest = 0;
        for (const engine::ScheduledNotification& n : stored) {
            highest = std::max(highest, n.id);
            engine::ToString(client.CheckScheduledNotificationStatus(n.id));
        }
        const int id = client.SendNotification("title", "text",
                                               engine::Clock::Now() + std::chrono::hours(1), "");
        if (id != 0 && id <= highest) {
            std::abort(); // ids are never reused
        }
        client.CancelAllNotifications();
        for (const engine::ScheduledNotification& n : client.Notifications()) {
            if (n.status == engine::NotificationStatus::Scheduled) {
                std::abort();
            }
        }
    }
    engine::Log::ClearHistory();
    return 0;
}
