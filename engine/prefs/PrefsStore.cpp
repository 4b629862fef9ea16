#include "engine/prefs/PrefsStore.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL)";

// Every write of a value, also the one that proves at open that writes can be made.
constexpr const char* UPSERT =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// What Prepare returns for a store whose prefs table is not the one the game writes: a store
// of another shape is damaged, as a file that is not a database is.
constexpr int ANOTHER_SHAPE = SQLITE_CORRUPT;

// How long a call waits for another connection's lock before it gives up.
constexpr int BUSY_TIMEOUT_MS = 5000;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Compiles sql; an empty statement when it cannot be compiled.
Statement Compile(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// Binds text without copying; the text outlives the statement's step in every caller.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// SQLite's verdict that the file is not a sound database.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// A file that is there but holds nothing. SQLite takes it for a new database, so a store
// emptied by a failing disk or a careless tool would silently become a new game; it is kept
// aside as damaged instead. A write-ahead log with content beside it still holds the store.
bool IsEmptied(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != 0 || ec) {
        return false;
    }
    const fs::path log = WithSuffix(file, "-wal");
    return !fs::exists(log, ec) || fs::file_size(log, ec) == 0;
}

// The row of key as it is stored, read by one statement.
struct StoredValue {
    Statement statement; // holds the row; empty when the key is missing or the read failed
    std::string type;
};

} // namespace

void PrefsStore::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

// Opens the store at file, moving a damaged one aside first.
PrefsStore::PrefsStore(const fs::path& file) : _file(file) {
    std::string error;
    if (IsEmptied(_file)) {
        KeepDamagedAside("the file is empty");
    }
    int rc = OpenConnection(_file.string(), error);
    if (rc == SQLITE_OK) {
        rc = Prepare(error);
    }
    if (IsDamage(rc)) {
        _db.reset();
        KeepDamagedAside(error);
        rc = OpenConnection(_file.string(), error);
        if (rc == SQLITE_OK) {
            rc = Prepare(error);
        }
    }
    if (rc != SQLITE_OK) {
        _db.reset();
        throw PrefsError("preference store " + Where() + " cannot be opened: " + error);
    }
}

PrefsStore::PrefsStore(InMemoryTag) {
    std::string error;
    int rc = OpenConnection(":memory:", error);
    if (rc == SQLITE_OK) {
        rc = Prepare(error);
    }
    if (rc != SQLITE_OK) {
        throw PrefsError("in-memory preference store cannot be created: " + error);
    }
}

// Creates a store that is lost when it is destroyed (tests, tools).
std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(InMemoryTag{}));
}

PrefsStore::~PrefsStore() = default;

// Opens the SQLite connection; on failure error holds SQLite's reason.
int PrefsStore::OpenConnection(const std::string& name, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw); // SQLite hands out a connection even when opening fails
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        _db.reset();
        return rc;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    // Until the file has passed its check, closing must not checkpoint: a close that checkpoints
    // also deletes the write-ahead log, which belongs to the damaged file and is kept with it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
}

// Puts the connection in WAL mode with durable commits, checks the file and makes the table.
// Returns SQLite's code; a failed quick check reads as SQLITE_CORRUPT.
int PrefsStore::Prepare(std::string& error) {
    sqlite3* db = _db.get();
    // The quick check comes first: it is the first read of the file, and a file that is not a
    // database must be found out before anything is written to it.
    Statement check = Compile(db, "PRAGMA quick_check");
    if (!check) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    std::string verdict;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict.empty()) {
            verdict += "; ";
        }
        verdict += text ? text : "";
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    check.reset();
    if (verdict != "ok") {
        error = "quick check failed: " + verdict;
        return SQLITE_CORRUPT;
    }

    // A store that has its table is checked before anything is written to it, so that a store
    // kept aside is kept as it was found; the probe's transaction is rolled back.
    Statement table = Compile(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
    rc = table ? sqlite3_step(table.get()) : sqlite3_extended_errcode(db);
    table.reset();
    if (rc == SQLITE_ROW) {
        if ((rc = CheckShape(error)) != SQLITE_OK || (rc = ProbeWrite(error)) != SQLITE_OK) {
            return rc;
        }
    } else if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }

    const char* const setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                 CREATE_TABLE};
    for (const char* sql : setup) {
        char* message = nullptr;
        rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            if ((rc & 0xff) == SQLITE_READONLY) {
                throw PrefsError("preference store " + Where() + " cannot be written: " + error);
            }
            return rc;
        }
    }
    // A sound store folds its log back into the file when the game closes it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return SQLITE_OK;
}

// The prefs table that an older store, another program or a hand-made file left may have other
// columns: CREATE TABLE IF NOT EXISTS keeps it, and every write would then fail. The game's own
// store has exactly key (the primary key), type and value.
int PrefsStore::CheckShape(std::string& error) {
    Statement columns = Compile(_db.get(), "SELECT name, pk FROM pragma_table_info('prefs')");
    if (!columns) {
        error = sqlite3_errmsg(_db.get());
        return sqlite3_extended_errcode(_db.get());
    }
    // Each column as "name" or "name (primary key)", in table order.
    std::vector<std::string> found;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        const bool primary = sqlite3_column_int(columns.get(), 1) != 0;
        found.push_back(std::string(name ? name : "") + (primary ? " (primary key)" : ""));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db.get());
        return sqlite3_extended_errcode(_db.get());
    }
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != std::vector<std::string>{"key (primary key)", "type", "value"}) {
        std::string list;
        for (const std::string& column : found) {
            list += (list.empty() ? "" : ", ") + column;
        }
        error = "its prefs table has the columns " + list + ", not key (primary key), type, value";
        return ANOTHER_SHAPE;
    }
    return SQLITE_OK;
}

// Makes one write of each type and takes it back, so that a store that opens but cannot keep
// what the game writes (a read-only file, a full disk, a table whose constraints refuse the
// game's values) is found at open, not by every write of the run failing. A store that refuses
// writes cannot be used: that throws, and the executable fails its start.
int PrefsStore::ProbeWrite(std::string& error) {
    sqlite3* db = _db.get();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int type = 0; rc == SQLITE_OK && type < 3; ++type) {
        Statement probe = Compile(db, UPSERT);
        rc = probe ? BindText(probe.get(), 1, "") : sqlite3_extended_errcode(db);
        const char* const TYPES[] = {"int", "float", "string"};
        if (rc == SQLITE_OK) {
            rc = BindText(probe.get(), 2, TYPES[type]);
        }
        if (rc == SQLITE_OK) {
            rc = type == 0   ? sqlite3_bind_int(probe.get(), 3, 0)
                 : type == 1 ? sqlite3_bind_double(probe.get(), 3, 0.5)
                             : BindText(probe.get(), 3, "");
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(probe.get());
            rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        }
    }
    const std::string reason = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        return SQLITE_OK;
    }
    const int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR) {
        error = "its prefs table refuses the game's values: " + reason;
        return ANOTHER_SHAPE;
    }
    throw PrefsError("preference store " + Where() + " cannot be written: " + reason);
}

// Renames the damaged file and its companions to "<file>.damaged-<time>" and says so in the log.
void PrefsStore::KeepDamagedAside(const std::string& reason) {
    const LocalDateTime now = Clock::NowLocal();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    const fs::path base = WithSuffix(_file, stamp);
    fs::path target = base;
    // A store damaged twice within one second must not overwrite the copy kept the first time.
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n) {
        target = WithSuffix(base, std::string("-").append(std::to_string(n)));
    }

    std::error_code ec;
    fs::rename(_file, target, ec);
    if (ec) {
        throw PrefsError("preference store " + Where() + " is damaged (" + reason +
                         ") and cannot be moved aside: " + ec.message());
    }
    for (const char* suffix : COMPANION_SUFFIXES) {
        const fs::path companion = WithSuffix(_file, suffix);
        if (!Exists(companion)) {
            continue;
        }
        // A write-ahead log left behind would be replayed into the fresh store.
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            throw PrefsError("preference store " + Where() + " is damaged and its file " +
                             companion.string() + " cannot be moved aside: " + ec.message());
        }
    }
    _keptAside = target;
    Log::Error("preference store " + Where() + " is damaged (" + reason + "); kept it as " +
               target.string() + " and started a fresh store");
}

std::string PrefsStore::Where() const {
    return _file.empty() ? "(in memory)" : _file.string();
}

// Runs one statement without parameters; logs the failure.
bool PrefsStore::Exec(const char* sql, std::string_view what) {
    char* message = nullptr;
    const int rc = sqlite3_exec(_db.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::Error("preference store " + Where() + ": cannot " + std::string(what) + ": " +
                   (message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Stores value under key with its type, replacing what was there; committed when it returns.
bool PrefsStore::Upsert(std::string_view key, const Value& value) {
    sqlite3* db = _db.get();
    Statement statement = Compile(db, UPSERT);
    int rc = statement ? BindText(statement.get(), 1, key) : sqlite3_errcode(db);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = BindText(statement.get(), 2, "int");
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_int(statement.get(), 3, *i);
            }
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = BindText(statement.get(), 2, "float");
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_double(statement.get(), 3, static_cast<double>(*f));
            }
        } else {
            rc = BindText(statement.get(), 2, "string");
            if (rc == SQLITE_OK) {
                rc = BindText(statement.get(), 3, std::get<std::string_view>(value));
            }
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement.get());
    }
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + Where() + ": cannot store \"" + std::string(key) +
                   "\": " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

namespace {

// Reads the row of key; the statement is empty when there is none or the read failed.
StoredValue Lookup(sqlite3* db, std::string_view key, const std::string& where) {
    StoredValue stored;
    stored.statement = Compile(db, "SELECT type, value FROM prefs WHERE key = ?1");
    int rc = stored.statement ? BindText(stored.statement.get(), 1, key) : sqlite3_errcode(db);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stored.statement.get());
    }
    if (rc == SQLITE_ROW) {
        const auto* type =
            reinterpret_cast<const char*>(sqlite3_column_text(stored.statement.get(), 0));
        stored.type = type ? type : "";
        return stored;
    }
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + where + ": cannot read \"" + std::string(key) +
                   "\": " + sqlite3_errmsg(db));
    }
    stored.statement.reset();
    return stored;
}

} // namespace

// The integer under key, or defaultValue when it is missing or not an integer.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    StoredValue stored = Lookup(_db.get(), key, Where());
    if (!stored.statement || stored.type != "int" ||
        sqlite3_column_type(stored.statement.get(), 1) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(stored.statement.get(), 1);
    if (value < INT_MIN || value > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

// The float under key, or defaultValue when it is missing or not a float.
float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    StoredValue stored = Lookup(_db.get(), key, Where());
    if (!stored.statement || stored.type != "float") {
        return defaultValue;
    }
    const int column = sqlite3_column_type(stored.statement.get(), 1);
    if (column != SQLITE_FLOAT && column != SQLITE_INTEGER) {
        return defaultValue;
    }
    return static_cast<float>(sqlite3_column_double(stored.statement.get(), 1));
}

// The string under key, or defaultValue when it is missing or not a string.
std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    StoredValue stored = Lookup(_db.get(), key, Where());
    if (!stored.statement || stored.type != "string" ||
        sqlite3_column_type(stored.statement.get(), 1) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    const auto* text = sqlite3_column_text(stored.statement.get(), 1);
    const int bytes = sqlite3_column_bytes(stored.statement.get(), 1);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Upsert(key, value);
}

// Stores a float; NaN is refused because SQLite would turn it into NULL.
bool PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("preference store " + Where() + ": cannot store \"" + std::string(key) +
                   "\": the value is not a number");
        return false;
    }
    return Upsert(key, value);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Upsert(key, value);
}

// Whether key holds a value of any type.
bool PrefsStore::HasKey(std::string_view key) const {
    return static_cast<bool>(Lookup(_db.get(), key, Where()).statement);
}

// Removes key; a key that is not there is not an error.
bool PrefsStore::DeleteKey(std::string_view key) {
    sqlite3* db = _db.get();
    Statement statement = Compile(db, "DELETE FROM prefs WHERE key = ?1");
    int rc = statement ? BindText(statement.get(), 1, key) : sqlite3_errcode(db);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement.get());
    }
    if (rc != SQLITE_DONE) {
        Log::Error("preference store " + Where() + ": cannot delete \"" + std::string(key) +
                   "\": " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool PrefsStore::DeleteAll() {
    return Exec("DELETE FROM prefs", "delete every key");
}

// Nothing is left to flush: every write was committed when its call returned.
bool PrefsStore::Save() {
    return true;
}

} // namespace engine
