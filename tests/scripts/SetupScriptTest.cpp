// scripts/setup.sh, which `make play` and `make test` run first on a fresh machine, run against
// stand-ins for dpkg-query, id, apt-get and sudo in a folder of their own: nothing is installed
// and nothing of the machine's is asked. The stand-ins record their calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits at line breaks without keeping them. A final line break adds no empty entry, but a blank
// line in between does: "a\n\nb\n" gives "a", "", "b", and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct SetupRun {
    // Stays -1 when the command did not exit normally, so it can't be mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> calls; // "apt-get update -q", "sudo apt-get ...", in order
};

class SetupScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name of the folder
        // it creates.
        char pattern[] = "/tmp/rushline-setup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        _bin = _folder / "bin";
        fs::create_directories(_bin);
        // Only the shell's own commands are at hand in the stand-ins: the script runs with PATH
        // set to their folder alone.
        Tool("dpkg-query", "for last; do :; done\n"
                           "for p in $STAND_IN_MISSING; do\n"
                           "  if [ \"$p\" = \"$last\" ]; then exit 1; fi\n"
                           "done\n"
                           "printf 'install ok installed'\n");
        Tool("id", "echo \"$STAND_IN_UID\"\n");
        // Only records the call, with its arguments joined by spaces, and succeeds.
        Tool("apt-get", "echo \"apt-get $*\" >> \"$STAND_IN_LOG\"\n");
    }
    void TearDown() override { fs::remove_all(_folder); }

    void Tool(const std::string& name, const std::string& body) {
        const fs::path file = _bin / name;
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before it is made executable and run.
        std::ofstream(file) << "#!/bin/sh\n" << body;
        chmod(file.c_str(), 0755);
    }
    // Logs itself, then runs the given command through the same PATH. One call thus leaves two
    // entries, first "sudo apt-get ..." and then "apt-get ...". SetUp doesn't create it, so a test
    // without this call has no sudo.
    void Sudo() { Tool("sudo", "echo \"sudo $*\" >> \"$STAND_IN_LOG\"\nexec \"$@\"\n"); }

    SetupRun Setup(const std::string& uid, const std::string& missing) {
        const fs::path log = _folder / "calls";
        const std::string command =
            "env -i PATH=" + _bin.string() + " STAND_IN_UID=" + uid + " STAND_IN_MISSING='" +
            missing + "' STAND_IN_LOG=" + log.string() + " /bin/bash " + RUSHLINE_SOURCE_DIR +
            "/scripts/setup.sh > " + (_folder / "out").string() + " 2> " +
            (_folder / "err").string();
        SetupRun run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(_folder / "out");
        run.err = ReadFile(_folder / "err");
        run.calls = Lines(ReadFile(log));
        return run;
    }

    fs::path _folder;
    fs::path _bin;
};

TEST_F(SetupScriptTest, NothingMissingInstallsNothingAndSaysNothing) {
    const SetupRun run = Setup("1000", "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.calls.empty());
}

TEST_F(SetupScriptTest, UserWithoutSudoIsShownTheInstallCommandAndTheScriptStops) {
    const SetupRun run = Setup("1000", "libglm-dev xvfb");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.calls.empty()); // nothing tried
    EXPECT_EQ(run.err.find("command not found"), std::string::npos) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    bool command = false;
    for (const std::string& line : lines) {
        // The whole line must match, including the indentation and the order of the packages.
        command = command || line ==
                                 "    apt-get update && apt-get install -y --no-install-recommends "
                                 "libglm-dev xvfb";
    }
    EXPECT_TRUE(command) << run.err;
    // rfind with position 0 matches only at the start of the line, so this checks a prefix.
    EXPECT_EQ(lines.back().rfind("setup: stopped", 0), 0u) << run.err;
}

TEST_F(SetupScriptTest, UserWithSudoInstallsTheMissingPackagesThroughIt) {
    Sudo();
    const SetupRun run = Setup("1000", "libglm-dev xvfb");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "sudo apt-get update -q",
        "apt-get update -q",
        "sudo apt-get install -y -q --no-install-recommends libglm-dev xvfb",
        "apt-get install -y -q --no-install-recommends libglm-dev xvfb",
    };
    EXPECT_EQ(run.calls, expected);
}

TEST_F(SetupScriptTest, RootInstallsTheMissingPackagesItself) {
    Sudo(); // there, but not needed
    const SetupRun run = Setup("0", "xvfb");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {
        "apt-get update -q",
        "apt-get install -y -q --no-install-recommends xvfb",
    };
    EXPECT_EQ(run.calls, expected);
}

TEST_F(SetupScriptTest, MachineWithoutDebianPackagesIsToldSoInOneLine) {
    fs::remove(_bin / "dpkg-query");
    const SetupRun run = Setup("0", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.calls.empty());
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("Debian 12 \"bookworm\""), std::string::npos) << run.err;
}

} // namespace
