// The control scheme is the configuration bundle's "@control_type": a bundle packed by
// rushline-bundle from the record sources with another type, in an asset root passed with
// --assets, switches the game to that scheme, and the bot plays the duel and the game's first
// level through it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

int Exit(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ControlSchemeRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("rushline-controls-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        fs::copy(RUSHLINE_ASSETS_DIR, assets(), fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path assets() const { return _folder / "assets"; }

    // Packs the game's record sources with "@control_type" set to `type` into the copied
    // asset root's bundle; the tool's exit code.
    int PackWithControlType(int type) {
        const fs::path sources = _folder / ("config-" + std::to_string(type));
        fs::remove_all(sources);
        fs::copy(fs::path(RUSHLINE_ASSETS_DIR) / "config", sources);
        std::ofstream(sources / "control_type.conf.js", std::ios::trunc)
            << "{\n  \"$class\": \"ConfControlType\",\n  \"type\": " << type << "\n}\n";
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline-bundle pack " + sources.string() + " " +
            (assets() / "ext_config" / "configs" / "packed_bundle").string() + " > " +
            (_folder / "pack.txt").string() + " 2>&1";
        return Exit(std::system(command.c_str()));
    }
    // The game on the copied assets with these options; its exit code, the log in `out`.
    int Run(const std::string& options, const std::string& name) {
        const fs::path out = _folder / (name + ".txt");
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --seed 1 --log-stdout --assets " +
            assets().string() + " --data-dir " + (_folder / (name + "-data")).string() + " " +
            options + " > " + out.string() + " 2>&1";
        const int code = Exit(std::system(command.c_str()));
        _out = ReadFile(out);
        return code;
    }
    // The session's fields in a dump of the main scene.
    static nlohmann::json SessionOf(const fs::path& dump) {
        std::ifstream in(dump);
        const nlohmann::json all = in ? nlohmann::json::parse(in, nullptr, false) : nullptr;
        if (!all.is_array()) {
            return nullptr;
        }
        for (const nlohmann::json& entry : all) {
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "Session") {
                    return entry["fields"][i];
                }
            }
        }
        return nullptr;
    }

    fs::path _folder;
    std::string _out;
};

// Each scheme packed into the bundle is the one the game's session takes and the one the duel
// shows, and the bot wins the duel through it.
TEST_F(ControlSchemeRun, ABundlePackedWithAnotherTypeSwitchesTheScheme) {
    struct Case {
        int type;
        const char* scheme;
        const char* touch; // a line the bot logs only under this scheme
    };
    for (const Case c :
         {Case{1, "Slider", "Autoplay: slide to "}, Case{2, "Hold", "Autoplay: hold for "},
          Case{0, "Buttons", "Autoplay: tap "}}) {
        SCOPED_TRACE(c.scheme);
        ASSERT_EQ(PackWithControlType(c.type), 0) << ReadFile(_folder / "pack.txt");

        const fs::path dump = _folder / (std::string(c.scheme) + ".json");
        ASSERT_EQ(Run("--seconds 8 --dump-scene " + dump.string(), std::string(c.scheme) + "-main"),
                  0)
            << _out;
        const nlohmann::json session = SessionOf(dump);
        ASSERT_TRUE(session.is_object()) << _out;
        EXPECT_EQ(session["controlType"], c.scheme);

        ASSERT_EQ(
            Run("--scene Scenes/Duel --autoplay --seconds 40", std::string(c.scheme) + "-duel"), 0)
            << _out;
        EXPECT_EQ(Count(_out, std::string("Duel: the ") + c.scheme + " controls"), 1) << _out;
        EXPECT_EQ(Count(_out, "Agent reached the finish"), 1) << _out;
        EXPECT_EQ(Count(_out, "Agent died"), 0);
        EXPECT_GT(Count(_out, c.touch), 0) << _out;
    }
}

// Under each scheme the bot plays the game itself from a fresh data folder, from the menu through
// the first level's finish to the collect on the win window, on that scheme's controls.
TEST_F(ControlSchemeRun, EachSchemeWinsTheFirstLevel) {
    struct Case {
        int type;
        const char* scheme;
        const char* window; // the scheme's controls
        const char* touch;  // the bot's first touch of them; none under the hold, whose
                            // letting go is the first level's only behaviour, shooting
    };
    for (const Case c : {Case{0, "Buttons", "StateChangeWindow", "Autoplay: tap Shoot"},
                         Case{1, "Slider", "SliderControlWindow", "Autoplay: tap Shoot"},
                         Case{2, "Hold", "HoldControlWindow", ""}}) {
        SCOPED_TRACE(c.scheme);
        ASSERT_EQ(PackWithControlType(c.type), 0) << ReadFile(_folder / "pack.txt");
        ASSERT_EQ(Run("--autoplay --seconds 40", std::string(c.scheme) + "-level"), 0) << _out;

        std::size_t at = 0;
        for (const std::string& step :
             {std::string("Autoplay: tap Play on MainWindow"),
              std::string("window show ID=") + c.window, std::string(c.touch),
              std::string("Level \"Level\": the agent reached the finish"),
              std::string("Autoplay: tap Collect on WinWindow")}) {
            const std::size_t found = _out.find(step, at);
            ASSERT_NE(found, std::string::npos) << step << " missing or out of order in\n" << _out;
            at = found;
        }
        EXPECT_EQ(Count(_out.substr(0, at), "window show ID=LoseWindow"), 0)
            << "the level is won at the first ride\n"
            << _out;
    }
}

} // namespace
