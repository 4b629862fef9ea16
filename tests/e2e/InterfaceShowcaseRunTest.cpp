#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The interface showcase run headless by the game itself, its scene read back from the dump.
class InterfaceShowcaseRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("rushline-showcase-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // One headless second of the showcase; gives the exit code and leaves the dump to read.
    int RunOneSecond() {
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) +
            "/rushline --headless --scene Scenes/InterfaceShowcase --seconds 1 --data-dir " +
            data().string() + " --dump-scene " + (_folder / "dump.json").string() + " > " +
            (_folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(_folder / "dump.json");
        _dump = nlohmann::json::array();
        if (in) {
            _dump = nlohmann::json::parse(in, nullptr, false);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The fields of one component of the object at path, or null.
    nlohmann::json Fields(const std::string& path, const std::string& component) const {
        for (const nlohmann::json& entry : _dump) {
            if (entry.value("path", "") != "InterfaceShowcase/" + path) {
                continue;
            }
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == component) {
                    return entry["fields"][i];
                }
            }
        }
        return nullptr;
    }
    std::string Text(const std::string& path) const {
        const nlohmann::json fields = Fields(path, "Text");
        return fields.is_object() ? fields.value("text", "") : "(no text at " + path + ")";
    }
    fs::path data() const { return _folder / "data"; }

    fs::path _folder;
    nlohmann::json _dump;
};

constexpr const char* MESSAGE = "WindowsController/Canvas/Windows/ShowcaseMessageWindow";

// A first run opens the message over the dimmed panel; a language kept in the store (as the
// chooser keeps it) is the one the next run starts in, in the panel, the chooser's caption and
// the window.
TEST_F(InterfaceShowcaseRun, OpensTheMessageAtStartAndStartsInTheKeptLanguage) {
    ASSERT_EQ(RunOneSecond(), 0);
    const nlohmann::json windows = Fields("WindowsController", "WindowsController");
    ASSERT_TRUE(windows.is_object()) << "no window manager in the dump";
    EXPECT_EQ(windows["visibleWindows"], nlohmann::json::array({"ShowcaseMessageWindow"}));
    EXPECT_EQ(windows["background"]["shown"], true);
    EXPECT_FLOAT_EQ(windows["background"]["alpha"].get<float>(), 0.5f);
    EXPECT_EQ(Fields(MESSAGE, "Animator")["layers"][0]["state"], "stay");
    EXPECT_EQ(Text(std::string(MESSAGE) + "/Box/Title"), "Message");
    const nlohmann::json dropdown = Fields("Interface/Panel/Language", "Dropdown");
    ASSERT_TRUE(dropdown.is_object());
    ASSERT_EQ(dropdown["options"].size(), 3u);
    EXPECT_EQ(dropdown["options"][1]["text"], "Russian");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data() / "prefs.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO prefs VALUES ('language', 'string', 'Russian')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_EQ(RunOneSecond(), 0);
    EXPECT_EQ(Fields("Interface/Panel/Language", "Dropdown")["value"], 1);
    EXPECT_EQ(Text("Interface/Panel/Language/Label"), "Русский");
    EXPECT_EQ(Text(std::string(MESSAGE) + "/Box/Title"), "Сообщение");
    EXPECT_NE(Text("Interface/Panel/Title").find("Мчись"), std::string::npos);
}

} // namespace
