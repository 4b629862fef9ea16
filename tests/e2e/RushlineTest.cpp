/*
 * Runs the built rushline binary as a child process and checks what it leaves behind: exit code,
 * standard output and error, the log, the SQLite store and the scene dump. Each case gets a fresh
 * temporary folder; Start builds the command line and environment from it, and Finish waits for
 * the child before reading the captured streams back. Run joins the two, and RunHeadless puts the
 * small test scene and the data folder in front. Each start truncates the stream files, while the
 * data folder and its log carry over between the runs of one case, so a case that counts log lines
 * over several runs removes the folder or skips the older text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. Start copies the inherited variables from it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Both streams are filled in even when the game was killed or never started, so that a failing
// check can print them.
struct Result {
    int exitCode = -1; // -1 when the game did not exit by itself
    std::string out;
    std::string err;
};

// A file that is missing gives an empty string, not an error; the wait for a starting game relies
// on this while there is no log yet. Binary mode keeps every byte, which the comparisons of store
// files need.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A final newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines, and an empty text
// gives none. A blank line in between does count, so a size of 1 means exactly one line of output.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) {
            // An unterminated last line runs to the end of the text; start then becomes size() +
            // 1, which ends the loop.
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class RushlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/rushline-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        // Only named here, not created: a case that prepares a store has to create the folder
        // first.
        _data = _folder / "data";
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Starts bin/rushline with args; its HOME and XDG_DATA_HOME point into the test's folder so
    // that no run touches the real player's data.
    pid_t Start(const std::vector<std::string>& args) {
        // Has to be a path, since posix_spawn, unlike posix_spawnp, does not search PATH.
        std::string program = std::string(RUSHLINE_BIN_DIR) + "/rushline";
        std::vector<std::string> argStrings = {program};
        // The superuser writes read-only files: a case that needs them read-only runs the game
        // as nobody.
        if (_asNobody && ::geteuid() == 0) {
            // setpriv replaces itself with the game, so the pid and the exit code that Finish sees
            // are still the game's. Dropping the supplementary groups matters too, as one of them
            // could otherwise still grant access.
            argStrings.insert(argStrings.begin(), {"/usr/bin/setpriv", "--reuid=65534",
                                                   "--regid=65534", "--clear-groups"});
            program = argStrings.front();
        }
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of argStrings, so that vector must be complete before this
        // loop and stay alive until the spawn returns.
        for (std::string& a : argStrings) {
            argv.push_back(a.data());
        }
        // The end of the argument list is marked by a null pointer; envp below needs the same.
        argv.push_back(nullptr);

        std::vector<std::string> envStrings = {"HOME=" + (_folder / "home").string(),
                                               "XDG_DATA_HOME=" + (_folder / "xdg").string(),
                                               "TZ=UTC"};
        // The rest of the environment is passed on, but the three variables set above are left
        // out: with two entries of one name it would be open which of them the game reads.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME=") &&
                !entry.starts_with("TZ=")) {
                envStrings.push_back(entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& e : envStrings) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child opens both files as its own descriptors 1 and 2 before the game starts.
        // O_TRUNC drops the output of an earlier run in the same case, so Finish returns the
        // latest run only; two games running at once in one case would write over each other's
        // output.
        posix_spawn_file_actions_addopen(&actions, 1, (_folder / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (_folder / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        // posix_spawn returns the error number itself. On failure the caller gets -1, which Finish
        // turns into a Result with exit code -1.
        const int rc =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << program;
        return rc == 0 ? pid : -1;
    }

    // The pid check comes first because waitpid(-1) would wait for any child at all. A game ended
    // by a signal fails WIFEXITED and keeps exit code -1. The streams are read after the wait,
    // when the game can write nothing more.
    Result Finish(pid_t pid) {
        Result result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        result.out = ReadFile(_folder / "stdout");
        result.err = ReadFile(_folder / "stderr");
        return result;
    }

    // Blocks until the game ends, with no time limit, so args must lead to an end by themselves,
    // for instance through --frames. A case that has to act on a running game calls Start and
    // Finish separately.
    Result Run(const std::vector<std::string>& args) { return Finish(Start(args)); }

    // A headless run on the test's own small scene and data folder.
    Result RunHeadless(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--assets", RUSHLINE_E2E_ASSETS, "--data-dir", _data.string()});
        return Run(args);
    }

    // Covers all runs since the data folder was last removed, and is empty while no log exists. It
    // reads the case's own folder only, not the default one under XDG_DATA_HOME.
    std::string Log() const { return ReadFile(_data / "log.txt"); }

    fs::path _folder;
    fs::path _data;
    // Read by Start, so it has to be set before the run it is meant for. It changes nothing when
    // the tests run as an ordinary user, whom read-only files already stop.
    bool _asNobody = false;
};

// How often text occurs in a log.
int Count(const std::string& log, const std::string& text) {
    // The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// The first column of every row of sql in the database at file.
std::vector<std::string> Query(const fs::path& file, const char* sql) {
    // A database that cannot be opened or a statement that does not compile gives an empty list,
    // which fails the callers' comparisons. The read-only open also keeps the check from creating
    // a missing store.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // SQLite returns a null pointer for an SQL NULL, which must not reach the string
                // constructor.
                const auto* text = sqlite3_column_text(statement, 0);
                rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        // Has to come before the close, which refuses while a statement is still open. After a
        // failed prepare the statement is null and this does nothing.
        sqlite3_finalize(statement);
    }
    // Also needed after a failed open, since SQLite usually hands out a connection object even
    // then.
    sqlite3_close(db);
    return rows;
}

TEST_F(RushlineTest, HeadlessRunLeavesTheStoreAndTheLogInTheDataFolder) {
    // The game's own scene from the build's assets, as a player's run starts it.
    const Result r = Run({"--headless", "--frames", "60", "--data-dir", _data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // sqlite_master keeps the text of the CREATE statement, so this comparison fails on a change
    // of mere spelling or spacing in the game's schema as well.
    EXPECT_EQ(Query(_data / "prefs.db", "SELECT sql FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                  "('int','float','string')), value NOT NULL)"});
    // WAL mode is recorded in the database file, so this separate connection still sees it after
    // the game has exited.
    EXPECT_EQ(Query(_data / "prefs.db", "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    const std::string log = Log();
    EXPECT_NE(log.find("ran 60 frames"), std::string::npos) << log;
    EXPECT_EQ(r.out, "") << "the log goes to standard output only with --log-stdout";
}

TEST_F(RushlineTest, SecondsOfGameTimeAtAFixedFrameTimeGiveTheFrameCount) {
    // 2 s at 0.05 s a frame make 40 frames, whatever the speed of the machine.
    const Result r = RunHeadless({"--seconds", "2", "--fixed-dt", "0.05", "--log-stdout"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("ran 40 frames"), std::string::npos) << r.out;
    EXPECT_NE(Log().find("ran 40 frames"), std::string::npos);

    // With both limits the first one reached ends the run.
    const Result both = RunHeadless({"--seconds", "2", "--frames", "7", "--log-stdout"});
    ASSERT_EQ(both.exitCode, 0) << both.err;
    EXPECT_NE(both.out.find("ran 7 frames"), std::string::npos) << both.out;
}

TEST_F(RushlineTest, DumpSceneWritesEveryObjectAsJson) {
    const fs::path dump = _folder / "scene.json";
    const Result r = RunHeadless({"--frames", "3", "--dump-scene", dump.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json scene = nlohmann::json::parse(ReadFile(dump));
    ASSERT_TRUE(scene.is_array());
    std::vector<std::string> paths;
    for (const auto& object : scene) {
        // at() throws on a missing key, which fails the case, where a plain lookup on this const
        // object would be undefined.
        paths.push_back(object.at("path"));
        for (const char* vector : {"position", "rotation", "scale"}) {
            EXPECT_EQ(object.at(vector).size(), 3u) << object.dump();
        }
        EXPECT_TRUE(object.at("components").is_array());
    }
    // Parents come before their children and the inactive Hidden is dumped too. The indices used
    // below depend on this order: 1 is Track, 2 is Finish, 3 is Hidden.
    EXPECT_EQ(paths, (std::vector<std::string>{"Stage", "Stage/Track", "Stage/Track/Finish",
                                               "Stage/Hidden"}));
    const auto& finish = scene[2];
    // Track sits at z 10, turned 90 degrees about Y and scaled 2: its +Z 5 is world +X 10.
    EXPECT_NEAR(finish["position"][0].get<double>(), 10.0, 1e-4);
    // The turn sends the whole offset of Finish to X, so z stays at Track's own 10.
    EXPECT_NEAR(finish["position"][2].get<double>(), 10.0, 1e-4);
    EXPECT_NEAR(finish["rotation"][1].get<double>(), 90.0, 1e-3);
    EXPECT_EQ(scene[1]["scale"], nlohmann::json::parse("[2.0, 2.0, 2.0]"));
    EXPECT_EQ(scene[3]["active"], false);
    EXPECT_EQ(scene[0]["components"][0], "Transform");
}

TEST_F(RushlineTest, HelpListsEveryOption) {
    const Result r = Run({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--headless",   "--autoplay",    "--frames",        "--seconds",
          "--fixed-dt",   "--seed",        "--data-dir",      "--assets",
          "--scene",      "--dump-scene",  "--remote-config", "--remote-config-delay",
          "--offline",    "--social-fail", "--social-cover",  "--check-content",
          "--screenshot", "--at",          "--log-stdout",    "--help"}) {
        bool listed = false;
        for (const std::string& line : Lines(r.out)) {
            // The space after the name keeps a longer option from standing in for a shorter one: "
            // --remote-config-delay" does not count as a line for --remote-config.
            listed |= line.starts_with(std::string("  ") + option + " ");
        }
        EXPECT_TRUE(listed) << option << " missing from\n" << r.out;
    }
}

TEST_F(RushlineTest, BadCommandLineFailsWithOneLineOnStandardError) {
    // A remote configuration that cannot be read was once silently ignored.
    const std::vector<std::vector<std::string>> cases = {
        {"--fly"},
        {"--frames"},
        {"--frames", "sixty"},
        {"--fixed-dt", "-1"},
        {"extra"},
        {"--remote-config", (_folder / "missing.json").string()},
        {"--remote-config", _folder.string()}};
    for (const auto& args : cases) {
        const Result r = Run(args);
        // A bad command line exits with 2, apart from the 1 of a start that fails later.
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        // The message has to name the option even when its value is at fault: for "--frames sixty"
        // it must contain --frames.
        EXPECT_NE(r.err.find(args.back() == "extra" ? "extra" : args[0]), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The values of a --remote-config file reach the game's remote configuration, after the delay
// the command line gives (the start-up waits for them for at most 5 s of game time).
TEST_F(RushlineTest, RemoteConfigurationFileReachesTheGameAfterItsDelay) {
    const fs::path remote = _folder / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(remote) << R"({"ConAppVer": "7.7"})";
    // The run lasts 7 s, past the 5 s wait. Values delayed by 1 s arrive within the wait; those
    // delayed by 10 s would come after the end of the run, so their line must not appear at all.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"10", false}};
    for (const auto& [delay, inTime] : cases) {
        SCOPED_TRACE(delay);
        // The log goes with the folder, so the counts below see one run only.
        fs::remove_all(_data);
        const Result r = Run({"--headless", "--seconds", "7", "--assets", RUSHLINE_ASSETS_DIR,
                              "--data-dir", _data.string(), "--remote-config", remote.string(),
                              "--remote-config-delay", delay});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = Log();
        EXPECT_EQ(Count(log, std::string("Remote configs ready: ") + (inTime ? "True" : "False")),
                  1)
            << log;
        EXPECT_EQ(Count(log, R"(Remote configs initialized : {"ConAppVer":"7.7"})"), inTime ? 1 : 0)
            << log;
    }
}

TEST_F(RushlineTest, FailedStartPrintsTheReasonAndExitsOne) {
    // Args that begin with --headless are the whole command line; the others get the headless
    // options, the small test scene and the data folder put in front. The reason is a text that
    // the single error line has to contain.
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "1", "--data-dir", _data.string(), "--assets",
          (_folder / "nowhere").string()},
         (_folder / "nowhere").string()},
        {{"--frames", "1", "--scene", "Scenes/Missing"}, "Scenes/Missing"},
        {{"--frames", "1", "--scene", "Scenes/Broken"}, "NoSuchComponent"},
        {{"--screenshot", "shot.png", "--at", "1"}, "renderer"},
        {{"--frames", "1", "--dump-scene", (_folder / "nowhere" / "scene.json").string()},
         (_folder / "nowhere" / "scene.json").string()},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (args[0] != "--headless") {
            args.insert(args.begin(), {"--headless", "--assets", RUSHLINE_E2E_ASSETS, "--data-dir",
                                       _data.string()});
        }
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << c.reason;
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST_F(RushlineTest, BrokenBundleFailsTheStartWithTheBundlesText) {
    // The game's own scene on a copy of the game's assets whose bundle has a wrong format byte.
    const fs::path assets = _folder / "assets";
    fs::copy(RUSHLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path bundle = assets / "ext_config" / "configs" / "packed_bundle";
    // Without this check the write below could create a new file where the game reads none, and
    // the case would no longer test the bundle.
    ASSERT_TRUE(fs::exists(bundle));
    // The explicit length 9 keeps the zero bytes; taken as a plain C string, the text would end
    // after the first byte.
    std::ofstream(bundle, std::ios::binary | std::ios::trunc)
        << std::string("\x07\0\0\0\0\0\0\0\0", 9);
    const Result r = Run(
        {"--headless", "--frames", "5", "--assets", assets.string(), "--data-dir", _data.string()});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("Unknown format"), std::string::npos) << r.err;
    EXPECT_NE(Log().find("Start-up failed: Unknown format"), std::string::npos) << Log();
}

TEST_F(RushlineTest, DamagedStoreIsKeptAsideAndTheGameGoesOn) {
    fs::create_directories(_data);
    // 4096 bytes without SQLite's file header: a file that exists but is no database.
    std::ofstream(_data / "prefs.db") << std::string(4096, 'x');
    const Result r = RunHeadless({"--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = Log();
    // Only the start of the new name is fixed, so the case matches that part here and then looks
    // through the folder for the file itself.
    const auto kept = log.find("kept it as " + (_data / "prefs.db.damaged-").string());
    ASSERT_NE(kept, std::string::npos) << log;
    int keptFiles = 0;
    for (const auto& entry : fs::directory_iterator(_data)) {
        if (entry.path().filename().string().starts_with("prefs.db.damaged-")) {
            // Adds 1 only when the content is still the damaged bytes, so the total of 1 means
            // exactly one unchanged copy.
            keptFiles += ReadFile(entry.path()) == std::string(4096, 'x');
        }
    }
    EXPECT_EQ(keptFiles, 1);
    // A new store must stand at the old path; if none could be opened there, Query would return no
    // row and this would fail.
    EXPECT_EQ(Query(_data / "prefs.db", "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// A store that opens but cannot keep what the game writes once passed for a working one: the
// game said "New save created" on every run, kept nothing and exited 0. A store of another shape
// or an emptied one is damaged (kept aside, one error line, a fresh store that then keeps the
// progress); a store that refuses writes is a failed start.
TEST_F(RushlineTest, StoreThatCannotKeepTheProgressIsNeverTakenForAWorkingOne) {
    const std::vector<std::string> game = {"--headless",  "--frames",          "5",
                                           "--assets",    RUSHLINE_ASSETS_DIR, "--data-dir",
                                           _data.string()};
    const fs::path store = _data / "prefs.db";
    struct Case {
        const char* name;
        // Puts a spoiled store into a data folder that was just created empty. It returns void
        // because the ASSERT macros used inside need that.
        std::function<void()> spoil;
        const char* reason;
    };
    const Case damaged[] = {
        {"prefs table of other columns",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
             sqlite3_exec(db,
                          "CREATE TABLE prefs(name TEXT, data BLOB); "
                          "INSERT INTO prefs VALUES ('completed', 12)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "its prefs table has the columns name, data"},
        {"emptied store of a saved game",
         [&] {
             // A real run makes the store first, so that the emptied file belongs to a game with
             // saved progress. Its log stays behind.
             ASSERT_EQ(Run(game).exitCode, 0);
             ASSERT_EQ(Count(Log(), "New save created"), 1) << Log();
             fs::resize_file(store, 0);
         },
         "the file is empty"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_data);
        fs::create_directories(_data);
        c.spoil();
        // Taken after spoil, whose own run may already have logged "New save created". Without
        // this offset the second case would count that line twice.
        const std::size_t before = Log().size();
        Result r = Run(game);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string first = Log().substr(before);
        EXPECT_EQ(Count(first, "preference store " + store.string() + " is damaged (" + c.reason),
                  1)
            << first;
        EXPECT_EQ(Count(first, "kept it as " + store.string() + ".damaged-"), 1) << first;
        EXPECT_EQ(Count(first, "cannot store"), 0) << first;
        EXPECT_EQ(Count(first, "New save created"), 1) << first;
        // The fresh store keeps what the run saved.
        r = Run(game);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The log grows from run to run, so the text of the second run starts where the first
        // one's ended.
        const std::string second = Log().substr(before + first.size());
        // Loading the save instead of creating one again shows that the replacement store really
        // kept what the first run wrote.
        EXPECT_EQ(Count(second, "New save created"), 0) << second;
        EXPECT_EQ(Count(second, "Save loaded"), 1) << second;
        EXPECT_EQ(Count(second, "damaged"), 0) << second;
    }

    // A store that cannot be written: one line and exit 1, the player's file left as it was.
    fs::remove_all(_data);
    // Leaves a valid store behind, so that the file mode is the only thing wrong with it in the
    // next run.
    ASSERT_EQ(Run(game).exitCode, 0);
    const std::string saved = ReadFile(store);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp opens the folder to its owner alone. The game running as nobody has to reach the
    // data folder and write its log there, so that only the store refuses it.
    fs::permissions(_folder, fs::perms::all);
    fs::permissions(_data, fs::perms::all);
    fs::permissions(_data / "log.txt", fs::perms::all);
    _asNobody = true;
    const Result r = Run(game);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(store.string() + " cannot be written"), std::string::npos) << r.err;
    // Compared byte for byte: the refused start must neither change the player's file nor replace
    // it with a fresh one.
    EXPECT_EQ(ReadFile(store), saved);
}

TEST_F(RushlineTest, DefaultDataFolderAndWindowlessNotice) {
    // No --data-dir and no --headless: the data goes under $XDG_DATA_HOME/rushline and the game
    // says that it runs headless.
    const Result r = Run({"--assets", RUSHLINE_E2E_ASSETS, "--frames", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.out.find("headless"), std::string::npos) << r.out;
    // Start points XDG_DATA_HOME at the xdg folder; _data plays no part in this case.
    EXPECT_TRUE(fs::exists(_folder / "xdg" / "rushline" / "prefs.db"));
    EXPECT_TRUE(fs::exists(_folder / "xdg" / "rushline" / "log.txt"));
}

TEST_F(RushlineTest, EndlessRunStopsCleanlyOnTermination) {
    for (int signal : {SIGTERM, SIGINT}) {
        const pid_t pid =
            Start({"--headless", "--assets", RUSHLINE_E2E_ASSETS, "--data-dir", _data.string()});
        // Has to stop the case: kill with a pid of -1 would signal every process the user may
        // signal.
        ASSERT_GT(pid, 0);
        // Wait until the scene runs, then ask the game to stop.
        for (int i = 0; i < 200 && Log().find("running") == std::string::npos; ++i) {
            // 200 rounds of 50 ms give the game up to 10 s to report that it runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(Log().find("running"), std::string::npos) << Log();
        kill(pid, signal);
        const Result r = Finish(pid);
        // Exit code 0 shows that the game caught the signal and ended by itself; death by the
        // signal would leave -1.
        EXPECT_EQ(r.exitCode, 0) << signal << ": " << r.err;
        EXPECT_NE(Log().find("stopped by signal"), std::string::npos) << Log();
        // Without this the second round would find "running" in the first round's log and send its
        // signal before the new game is ready.
        fs::remove_all(_data);
    }
}

TEST_F(RushlineTest, ContentCheckRunsOverTheBuiltAssets) {
    // No --assets: the game finds the build's assets beside its bin/ folder.
    const Result r = Run({"--headless", "--check-content", "--data-dir", _data.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The check reports on standard output, unlike a failed start, whose reason goes to standard
    // error.
    EXPECT_TRUE(r.out.starts_with("content check: ")) << r.out;
}

// A scene of 20 000 objects inside one another once ended the content check and the game by
// stack overflow: both report it as a content fault naming the file.
TEST_F(RushlineTest, ContentNestedPastTheLimitIsReportedNotACrash) {
    const fs::path assets = _folder / "assets";
    fs::copy(RUSHLINE_E2E_ASSETS, assets, fs::copy_options::recursive);
    {
        // The enclosing block closes the stream, so the whole file is written before the game
        // reads it.
        std::ofstream deep(assets / "Scenes" / "Deep.json");
        for (int i = 0; i < 20000; ++i) {
            deep << R"({"name": "N", "children": [)";
        }
        for (int i = 0; i < 20000; ++i) {
            deep << "]}";
        }
    }
    Result r = Run({"--headless", "--check-content", "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("Scenes/Deep.json: children[0]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nested deeper than 100 levels"), std::string::npos) << r.out;
    r = Run({"--headless", "--frames", "1", "--assets", assets.string(), "--data-dir",
             _data.string(), "--scene", "Scenes/Deep"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("Scenes/Deep.json"), std::string::npos) << r.err;
}

TEST_F(RushlineTest, ContentCheckKnowsTheLayerNamesOfTheLayerFile) {
    // A scene that names its layers, on a copy of the game's assets; then the same scene with a
    // layer that no layer file names.
    const fs::path assets = _folder / "assets";
    fs::copy(RUSHLINE_ASSETS_DIR, assets, fs::copy_options::recursive);
    // Each call replaces the whole file, so the two checks differ in nothing but the layer's name.
    const auto writeScene = [&](const std::string& layer) {
        std::ofstream(assets / "Scenes" / "Named.json", std::ios::trunc)
            << R"({"name": "Named", "children": [{"name": "Model", "layer": ")" << layer
            << R"("}]})";
    };
    // The accepted name goes first: it shows that the added scene passes as such, so the failure
    // after it must come from the layer.
    writeScene("UI");
    Result r = Run({"--headless", "--check-content", "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    writeScene("Scenery");
    r = Run({"--headless", "--check-content", "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("Scenes/Named.json: Named/Model: layer: unknown layer \"Scenery\""),
              std::string::npos)
        << r.out;
}

} // namespace
