// Every parameterised suite of the tests names its cases, so that each CTest name says which case
// it runs and stays the same from one build to the next ("Cases/RayMaskTest.Hits/CallSaysIgnore",
// never "/3" or the bytes of the parameter). These tests read the test sources and name each file
// and line of an INSTANTIATE_TEST_SUITE_P without its fourth argument, the name generator.

#include "SourceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sourcetext;

const std::string INSTANTIATE = "INSTANTIATE_TEST_SUITE_P";

// The arguments of the call whose parenthesis opens at `open`, each without its outer blanks;
// commas inside parentheses, braces and brackets belong to the argument they are in.
std::vector<std::string> Arguments(const std::string& text, std::size_t open) {
    std::vector<std::string> arguments;
    std::string current;
    int depth = 0;
    auto finish = [&]() {
        const std::size_t first = current.find_first_not_of(" \t\r\n");
        const std::size_t last = current.find_last_not_of(" \t\r\n");
        arguments.push_back(first == std::string::npos ? ""
                                                       : current.substr(first, last - first + 1));
        current.clear();
    };
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') {
            if (depth++ == 0) {
                continue;
            }
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                finish();
                return arguments;
            }
        } else if (c == ',' && depth == 1) {
            finish();
            continue;
        }
        current += c;
    }
    return {}; // never closed: not a call this check can read
}

// "name:line: Prefix/Suite gives its cases no names", for every instantiation of one source's
// text that has no name generator.
std::vector<std::string> UnnamedInstantiations(const std::string& name, const std::string& source) {
    const std::string text = Blanked(source);
    std::vector<std::string> problems;
    for (std::size_t at = text.find(INSTANTIATE); at != std::string::npos;
         at = text.find(INSTANTIATE, at + INSTANTIATE.size())) {
        const std::size_t after = at + INSTANTIATE.size();
        if ((at > 0 && IsIdentifierChar(text[at - 1])) ||
            (after < text.size() && IsIdentifierChar(text[after]))) {
            continue; // a longer word
        }
        const std::size_t open = SkipBlanks(text, after);
        if (open >= text.size() || text[open] != '(') {
            continue; // a mention, not a call
        }
        const std::vector<std::string> arguments = Arguments(text, open);
        if (arguments.size() >= 4 || arguments.size() < 2) {
            continue;
        }
        const int line =
            1 + static_cast<int>(
                    std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        problems.push_back(name + ":" + std::to_string(line) + ": " + arguments[0] + "/" +
                           arguments[1] + " gives its cases no names");
    }
    return problems;
}

TEST(CaseNamesTest, EveryParameterisedSuiteOfTheTestsNamesItsCases) {
    const fs::path root = RUSHLINE_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u);
    std::string all;
    int instantiations = 0;
    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        const std::string source = ReadFile(file);
        if (name != "tests/layers/CaseNamesTest.cpp") {
            for (std::size_t at = source.find(INSTANTIATE + "("); at != std::string::npos;
                 at = source.find(INSTANTIATE + "(", at + 1)) {
                ++instantiations;
            }
        }
        for (const std::string& problem : UnnamedInstantiations(name, source)) {
            all += problem + "\n";
        }
    }
    EXPECT_GT(instantiations, 10); // the check reads the suites it is meant to
    EXPECT_EQ(all, "");
}

TEST(CaseNamesTest, AnInstantiationWithoutAGeneratorIsNamedWithItsLine) {
    const std::string source =
        "INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,\n"
        "    ::testing::Values(ForceCase{ForceMode::Force, 0.1f},\n"
        "                      ForceCase{ForceMode::Impulse, 5.0f}));\n"
        "\n"
        "INSTANTIATE_TEST_SUITE_P(\n"
        "    Cases, BadLayersTest,\n"
        "    ::testing::Values(BadCase{R\"({\"a\": [1, 2]})\", \"a, b\"}));\n";
    const std::vector<std::string> expected = {
        "a.cpp:1: Modes/ForceModeTest gives its cases no names",
        "a.cpp:5: Cases/BadLayersTest gives its cases no names",
    };
    EXPECT_EQ(UnnamedInstantiations("a.cpp", source), expected);
}

TEST(CaseNamesTest, NamedInstantiationsAndMentionsPass) {
    const std::string source =
        "// INSTANTIATE_TEST_SUITE_P(Old, Suite, Values(1, 2));\n"
        "const char* text = \"INSTANTIATE_TEST_SUITE_P(A, B, C)\";\n"
        "INSTANTIATE_TEST_SUITE_P(\n"
        "    Cases, RayMaskTest,\n"
        "    ::testing::Values(MaskCase{\"Everything\", ~0u, std::string(\"a,b\").size()},\n"
        "                      MaskCase{\"Nothing\", 1u << 20, 0}),\n"
        "    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });\n"
        "INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::Values(1, 2),\n"
        "                         ::testing::PrintToStringParamName());\n"
        "void MY_INSTANTIATE_TEST_SUITE_P_HELPER(int, int);\n";
    EXPECT_EQ(UnnamedInstantiations("b.cpp", source), std::vector<std::string>{});
}

} // namespace
