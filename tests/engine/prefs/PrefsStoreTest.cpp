/*
 * Exercises PrefsStore, a typed key-value store in one SQLite file, and PlayerPrefs, the static
 * front to an open store. The fixture gives a test its own temporary folder and gathers error
 * lines from the log, so that a test can check what was reported or that nothing was. Several
 * tests write through one store, close it by leaving its scope and read through a second, which
 * shows what reached the file. Query, Exec and the file helpers go around the store, to inspect
 * its file or to damage it.
 */
#include "engine/prefs/PrefsStore.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins local time to UTC, so the time in the name of a file kept aside does not depend on
        // the machine's zone. tzset makes the C library read the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/rushline-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        // The listener holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                _errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        // PlayerPrefs, the log listener and the clock are static and would leak into the next
        // test. The store is closed first, so that its files are no longer open when the folder
        // goes.
        PlayerPrefs::Close();
        Log::SetListener({});
        Clock::Reset();
        fs::remove_all(_folder);
    }

    fs::path File() const { return _folder / PrefsStore::FILE_NAME; }

    // The first column of every row sql gives, read straight through SQLite.
    static std::vector<std::string> Query(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        std::vector<std::string> rows;
        // Read-only, so that looking at a missing file does not create one. If opening or
        // preparing fails, the result is an empty list, which then fails the caller's comparison.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    // SQLite gives a null pointer for an SQL NULL, and a std::string must not be
                    // built from that.
                    const auto* text = sqlite3_column_text(statement, 0);
                    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    // Runs sql on the database at file (creating it), straight through SQLite.
    static void Exec(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static void WriteFile(const fs::path& file, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // when this returns.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads raw bytes, zeros and line ends included; a file that cannot be opened gives an
        // empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path _folder;
    std::vector<std::string> _errors;
};

// Lets floats be compared bit by bit: 0.0f == -0.0f holds, but their bits are 0x00000000 and
// 0x80000000, so a lost sign shows.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST_F(PrefsStoreTest, ValuesOfEachTypeComeBackExactlyAfterReopening) {
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       3.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::infinity()};
    // The samples include multi-byte UTF-8, a zero byte in the middle, which needs the explicit
    // length 3, and text that would change the SQL if it were pasted into a statement.
    const std::vector<std::string> strings = {"", "coins", "caf\xc3\xa9 \xe2\x9c\x93",
                                              std::string("a\0b", 3), "'); DROP TABLE prefs; --"};
    {
        PrefsStore store(File());
        for (size_t i = 0; i < ints.size(); ++i) {
            ASSERT_TRUE(store.SetInt("int" + std::to_string(i), ints[i]));
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            ASSERT_TRUE(store.SetFloat("float" + std::to_string(i), floats[i]));
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            // The keys carry both kinds of quotes too, so they are put to the same trial as the
            // values.
            ASSERT_TRUE(store.SetString("str'\"" + std::to_string(i), strings[i]));
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(File());
    for (size_t i = 0; i < ints.size(); ++i) {
        // The default 42 is not among the stored values, so a lost key cannot pass for a kept one;
        // the defaults below are chosen the same way.
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 42), ints[i]) << i;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(Bits(store.GetFloat("float" + std::to_string(i), 42.0f)), Bits(floats[i])) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.GetString("str'\"" + std::to_string(i), "x"), strings[i]) << i;
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PrefsStoreTest, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
    PrefsStore store(File());
    ASSERT_TRUE(store.SetInt("coins", 120));
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    ASSERT_TRUE(store.SetString("name", "7"));

    EXPECT_EQ(store.GetInt("missing", -3), -3);
    // The stored integer 120 is not converted to 120.0f: a read of another type counts as a
    // missing key.
    EXPECT_EQ(store.GetFloat("coins", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("coins", "none"), "none");
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    // The text "7" is not parsed into a number either.
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetFloat("name", -1.0f), -1.0f);
    // HasKey, unlike the getters, does not ask for a type.
    EXPECT_TRUE(store.HasKey("coins") && store.HasKey("volume") && store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("missing"));

    // Setting another type replaces the value and its type.
    ASSERT_TRUE(store.SetString("coins", "many"));
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");

    EXPECT_TRUE(store.DeleteKey("coins"));
    EXPECT_TRUE(store.DeleteKey("coins")); // already gone: not an error
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("volume") || store.HasKey("name"));
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PrefsStoreTest, NotANumberIsRefusedAndKeepsTheStoredValue) {
    PrefsStore store(File());
    ASSERT_TRUE(store.SetFloat("sensitivity", 1.5f));
    // SQLite stores a NaN as NULL, which the table's value column does not accept. The store has
    // to answer false and leave the old 1.5 in place.
    EXPECT_FALSE(store.SetFloat("sensitivity", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store.GetFloat("sensitivity"), 1.5f);
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find("\"sensitivity\""), std::string::npos) << _errors[0];
}

TEST_F(PrefsStoreTest, FileHoldsTheOneTableInWriteAheadLogMode) {
    { PrefsStore store(File()); }
    // Opening a store is enough to create the table. The text is compared as a whole, so a change
    // to the schema has to be made here too. The value column has no declared type, so SQLite
    // keeps integers, reals and text as they were given.
    EXPECT_EQ(Query(File(), "SELECT sql FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                  "('int','float','string')), value NOT NULL)"});
    // The write-ahead mode is recorded in the file itself, which is why this separate connection
    // sees it.
    EXPECT_EQ(Query(File(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// A child sets keys in a loop and reports each one on a pipe once its set call has returned;
// the parent kills it at a random moment. Every reported key must be there afterwards.
TEST_F(PrefsStoreTest, EveryReturnedWriteSurvivesTheProcessBeingKilled) {
    // The fixed seed repeats the same delays in each run, though the exact write that the kill
    // interrupts still varies.
    std::mt19937 random(20260304);
    // Grows over the rounds, so a later round also checks that the keys of earlier rounds have
    // survived another kill.
    std::vector<std::string> reported;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit or the kill. If it returned, it would run the rest
        // of the tests and the teardown as a second process, and remove the folder under the
        // parent.
        if (child == 0) {
            close(fds[0]);
            try {
                PrefsStore store(File());
                for (int i = 0;; ++i) {
                    const std::string key = "r" + std::to_string(round) + "k" + std::to_string(i);
                    // The value can be worked out from the key alone: r2k5 holds 35. The exit
                    // codes 3, 4 and 5 tell a refused write, a failed pipe write and an exception
                    // apart.
                    if (!store.SetInt(key, i * 7)) {
                        _exit(3);
                    }
                    const std::string line = key + "\n";
                    // The key is reported only after SetInt has returned, so a key in the pipe
                    // stands for a write the store has confirmed.
                    if (write(fds[1], line.data(), line.size()) != ssize_t(line.size())) {
                        _exit(4);
                    }
                }
            } catch (...) {
                _exit(5);
            }
        }
        // As long as the parent kept its own copy of the write end open, the read loop below would
        // never see the end of the pipe.
        close(fds[1]);
        std::string received;
        char buffer[4096];
        // Wait for the first key, then let the child run on for a while before killing it.
        pollfd p{fds[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Death by a signal proves that the kill ended the child; an exit of its own would mean
        // that a write had failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        // What the child wrote stays in the pipe after its death and is read up to the end here.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, size_t(n));
        }
        close(fds[0]);
        // Only text closed by a newline counts as a key, so a last piece without one is dropped.
        for (size_t start = 0, end; (end = received.find('\n', start)) != std::string::npos;
             start = end + 1) {
            reported.push_back(received.substr(start, end - start));
        }
        ASSERT_FALSE(reported.empty());

        PrefsStore store(File());
        for (const std::string& key : reported) {
            // For r2k15 the k is at index 2, so i is 15 and the expected value 105.
            const int i = std::stoi(key.substr(key.find('k') + 1));
            ASSERT_EQ(store.GetInt(key, -1), i * 7) << key << " in round " << round;
        }
    }
    EXPECT_EQ(Query(File(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PrefsStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // gets the path of a file that does not exist yet and leaves a damaged one there.
        void (*damage)(const fs::path& file);
        const char* reason; // in the error line
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string garbage(8192, '\0');
             for (size_t i = 0; i < garbage.size(); ++i) {
                 garbage[i] = char((i * 131 + 7) % 251);
             }
             WriteFile(file, garbage);
             // += adds to the file name of the copied path, where /= would add a folder level.
             // SQLite looks for the log under exactly this name.
             WriteFile(fs::path(file) += "-wal", "not a log");
         },
         "not a database"},
        {"truncated database",
         [](const fs::path& file) {
             {
                 PrefsStore store(file);
                 // 400 values of 300 characters make at least 120,000 bytes, so that cutting the
                 // file in half takes away real data and leaves its start as it was.
                 for (int i = 0; i < 400; ++i) {
                     store.SetString("key" + std::to_string(i),
                                     std::string(300, char('a' + i % 26)));
                 }
             }
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "damaged"},
        // SQLite takes an empty file for a new database: the saved game would silently become
        // a new one.
        {"emptied file",
         [](const fs::path& file) {
             {
                 PrefsStore store(file);
                 store.SetInt("completed", 12);
             }
             // The store has been closed, which moved its log into the file and removed the log.
             // The empty file therefore has nothing beside it to recover from, unlike in the log
             // test further down.
             fs::resize_file(file, 0);
         },
         "the file is empty"},
        // A sound database whose prefs table the game cannot write: every write of the run
        // would fail while the game believed it kept the player's progress.
        {"prefs table of other columns",
         [](const fs::path& file) {
             Exec(file, "CREATE TABLE prefs(name TEXT, data BLOB); "
                        "INSERT INTO prefs VALUES ('completed', x'0c')");
         },
         "its prefs table has the columns name, data, not key (primary key), type, value"},
        {"prefs table that refuses the game's types",
         [](const fs::path& file) {
             // The columns are right this time, but the check lets no int, float or string
             // through, so only trying a write can show the trouble.
             Exec(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK "
                        "(type IN ('bool')), value NOT NULL)");
         },
         "its prefs table refuses the game's values"},
    };
    // The clock is set because the name of the kept file contains the time; the expected name
    // below is built from the same moment.
    Clock::Set(Clock::FromLocal(LocalDateTime{2026, 3, 4, 5, 6, 7}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and an empty error list, or files and lines of the
        // case before would count in its checks.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        _errors.clear();
        c.damage(File());
        // Both files are read before a store opens them, since opening moves them away and puts a
        // new database in their place.
        const std::string damagedBytes = ReadFile(File());
        const fs::path log = fs::path(File()) += "-wal";
        const std::string logBytes = fs::exists(log) ? ReadFile(log) : "";

        const fs::path kept = _folder / "prefs.db.damaged-20260304-050607";
        {
            PrefsStore store(File());
            EXPECT_EQ(store.keptAside(), kept);
            // The fresh store must work at once, in the same run that found the damage.
            EXPECT_TRUE(store.SetInt("coins", 5));
            EXPECT_EQ(store.GetInt("coins"), 5);
        }
        EXPECT_EQ(ReadFile(kept), damagedBytes);
        if (!logBytes.empty()) {
            // The log has to move along with its database and keep the matching name. Left behind,
            // it would lie beside the new database under the name SQLite looks for.
            EXPECT_EQ(ReadFile(fs::path(kept) += "-wal"), logBytes);
        }
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_NE(_errors[0].find("kept it as " + kept.string()), std::string::npos) << _errors[0];
        EXPECT_NE(_errors[0].find(c.reason), std::string::npos) << _errors[0];
        EXPECT_EQ(Query(File(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

        // Damaged again within the same second: the first copy is not written over.
        WriteFile(File(), "still not a database");
        PrefsStore again(File());
        // The clock stands still, so the same name comes up again and the second copy has to get a
        // suffix.
        EXPECT_EQ(again.keptAside(), fs::path(kept) += "-2");
        EXPECT_EQ(ReadFile(kept), damagedBytes);
    }
}

TEST_F(PrefsStoreTest, EmptiedFileBesideItsLogIsStillTheStore) {
    // A store killed before its first checkpoint may keep everything in its write-ahead log.
    {
        PrefsStore store(File());
        EXPECT_TRUE(store.SetInt("completed", 12));
        // Read and copied while the store is open, because closing it moves the log into the main
        // file and deletes it.
        const std::string log = ReadFile(fs::path(File()) += "-wal");
        const std::string shm = ReadFile(fs::path(File()) += "-shm");
        ASSERT_FALSE(log.empty());
        fs::copy_file(fs::path(File()) += "-wal", _folder / "copy-wal");
    }
    WriteFile(File(), "");
    // Puts the log back beside the emptied file, which gives the state a kill would leave. An
    // empty file alone counts as damage, but with a log it must not.
    fs::copy_file(_folder / "copy-wal", fs::path(File()) += "-wal",
                  fs::copy_options::overwrite_existing);
    PrefsStore store(File());
    EXPECT_TRUE(store.keptAside().empty());
    EXPECT_TRUE(store.SetInt("level", 3));
    EXPECT_TRUE(_errors.empty());
}

// A store that opens but refuses every write would let the game run on, forgetting everything
// the player does: it is not used at all, and the caller fails its start. The file is left as
// it is, with the player's progress in it.
TEST_F(PrefsStoreTest, StoreThatCannotBeWrittenIsRefusedAtOpen) {
    {
        PrefsStore store(File());
        ASSERT_TRUE(store.SetInt("completed", 12));
    }
    const std::string before = ReadFile(File());
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The superuser writes read-only files: the store is opened as nobody then.
    fs::permissions(_folder, fs::perms::all);
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    // The message is only stored here and checked further down, once the user id is back: a check
    // that left the test early would keep the process running as the other user. Without an
    // exception it stays empty and fails those checks.
    std::string failure;
    try {
        PrefsStore store(File());
    } catch (const PrefsError& e) {
        failure = e.what();
    }
    if (superuser) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_NE(failure.find(File().string() + " cannot be written"), std::string::npos) << failure;
    // This part comes from SQLite's own message, so the cause has to be passed on with the path.
    EXPECT_NE(failure.find("readonly"), std::string::npos) << failure;
    EXPECT_EQ(ReadFile(File()), before);
    // A file that cannot be written is not a damaged one, so nothing may have been set aside.
    for (const auto& entry : fs::directory_iterator(_folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.db.damaged"))
            << entry.path();
    }
}

TEST_F(PrefsStoreTest, UnusableFolderIsReportedWithThePath) {
    // The folder "missing" is never created, and the store is expected to report that instead of
    // creating it.
    const fs::path file = _folder / "missing" / "prefs.db";
    try {
        PrefsStore store(file);
        FAIL() << "opened a store in a folder that does not exist";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(PrefsStoreTest, PlayerPrefsRefusesWritesUntilAStoreIsOpen) {
    EXPECT_FALSE(PlayerPrefs::SetInt("coins", 1));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 9), 9);
    // Two calls but one error line: the refused write is reported, while the read quietly gives
    // its default.
    EXPECT_EQ(_errors.size(), 1u);

    PlayerPrefs::Open(_folder);
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::Store()->file(), File());
    EXPECT_TRUE(PlayerPrefs::SetInt("coins", 1));
    EXPECT_TRUE(PlayerPrefs::SetFloat("volume", 0.25f));
    EXPECT_TRUE(PlayerPrefs::SetString("name", "agent"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    // Open builds the store from a folder, while Use takes over one that already exists, and the
    // unique_ptr hands over its ownership. Both work on the same file, so the values written
    // before Close must be there.
    PlayerPrefs::Use(std::make_unique<PrefsStore>(File()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "agent");
    EXPECT_TRUE(PlayerPrefs::DeleteKey("coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

} // namespace
