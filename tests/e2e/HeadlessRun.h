#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// Runs the executable headless on a scene with the game's own bot, each run with a data folder
// of its own under a scratch folder of the test's, and reads back its log and its dump.
class HeadlessRun : public ::testing::Test {
protected:
    explicit HeadlessRun(std::string prefix) : _prefix(std::move(prefix)) {}

    void SetUp() override {
        _folder =
            std::filesystem::temp_directory_path() / (_prefix + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    struct Run {
        int exitCode = -1;
        std::string out;     // standard output: the log
        nlohmann::json dump; // the scene at the end
        std::string dumpText;
    };
    Run Play(const std::string& scene, double seconds, const std::string& name) {
        const std::filesystem::path dump = _folder / (name + ".json");
        const std::filesystem::path out = _folder / (name + ".txt");
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --scene " + scene +
            " --autoplay --seconds " + std::to_string(seconds) + " --seed 1 --dump-scene " +
            dump.string() + " --log-stdout --data-dir " + (_folder / (name + "-data")).string() +
            " > " + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        Run run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.dumpText = Read(dump);
        run.dump = nlohmann::json::parse(run.dumpText, nullptr, false);
        return run;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    std::filesystem::path _folder;

private:
    std::string _prefix;
};

} // namespace test
