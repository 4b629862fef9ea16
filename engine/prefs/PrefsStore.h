#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// A store that cannot be opened or created at all (the folder is unwritable, the damaged file
// cannot be moved aside). The message names the file and the reason.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's preference store: string keys holding a 32-bit integer, a 32-bit float or a UTF-8
// string, kept in one SQLite table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')),
//         value NOT NULL)
// in WAL mode with synchronous FULL, so that every write is on disk when its call returns and a
// killed game loses nothing it was told was stored.
//
// A store file that SQLite reports damaged, that is empty, or whose prefs table has another
// shape is never written over: it is moved aside to "<file>.damaged-YYYYMMDD-HHMMSS" (with its
// -wal and -shm files), an error line names the new file, and the game goes on with a fresh
// store. A store that opens but refuses writes (a read-only file) is not used at all: the
// constructor throws PrefsError, as for a store that cannot be opened.
//
// Reads never fail: a missing key, a key stored with another type or a read error gives the
// default. Writes return false (and log an error line) when they could not be committed.
class PrefsStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db"; // inside the data folder

    explicit PrefsStore(const std::filesystem::path& file); // opens or creates; throws PrefsError
    static std::unique_ptr<PrefsStore> InMemory();          // a store that lives only in memory
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value); // NaN cannot be stored and is refused
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const; // stored with any type
    bool DeleteKey(std::string_view key);    // true also when the key was not there
    bool DeleteAll();
    bool Save(); // every write is already committed; kept for the callers that flush

    const std::filesystem::path& file() const { return _file; } // empty for an in-memory store
    const std::filesystem::path& keptAside() const { return _keptAside; } // damaged file, if any

private:
    struct InMemoryTag {};
    explicit PrefsStore(InMemoryTag);

    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    using Value = std::variant<int, float, std::string_view>;

    int OpenConnection(const std::string& name, std::string& error);
    int Prepare(std::string& error);    // pragmas, quick check and the table
    int CheckShape(std::string& error); // ANOTHER_SHAPE for a prefs table of other columns
    int ProbeWrite(std::string& error); // throws PrefsError when the store refuses writes
    void KeepDamagedAside(const std::string& reason);
    bool Upsert(std::string_view key, const Value& value);
    bool Exec(const char* sql, std::string_view what);
    std::string Where() const; // the store's file for error lines

    std::filesystem::path _file;
    std::filesystem::path _keptAside;
    std::unique_ptr<sqlite3, ConnectionCloser> _db;
};

} // namespace engine
