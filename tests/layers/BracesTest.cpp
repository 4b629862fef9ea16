// Every `if`, `else`, `for` and `while` of the sources has its body in braces, as the project
// writes them. These tests read the sources and name each file and line where a body goes without.

#include "SourceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sourcetext;

// Every tree that holds C++ sources.
const std::vector<std::string> SOURCE_TREES = {"engine", "game",  "apps", "tools",
                                               "tests",  "bench", "fuzz"};

// "name:line: the body of `if` is not in braces", for every such body of one source's text.
std::vector<std::string> BracelessBodies(const std::string& name, const std::string& source) {
    // Line numbers are counted in this blanked text, so they match the source as long as blanking
    // keeps each line break in its place.
    const std::string text = Blanked(source);
    std::vector<std::string> problems;
    int line = 1;
    std::size_t counted = 0; // line breaks are counted up to here
    auto report = [&](std::size_t at, const std::string& keyword) {
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                            text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        counted = at;
        problems.push_back(name + ":" + std::to_string(line) + ": the body of `" + keyword +
                           "` is not in braces");
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Goes on with the first character of a word alone. The whole word is compared afterwards,
        // so `for_each` or `elsewhere` is not taken for a keyword.
        if (!IsIdentifierChar(text[i]) || (i > 0 && IsIdentifierChar(text[i - 1]))) {
            continue;
        }
        const std::string word = WordAt(text, i);
        const std::size_t afterWord = i + word.size();
        if (word == "else") {
            // In `else if` the `else` passes here; the loop comes to the `if` next and judges its
            // body by itself.
            const std::size_t next = SkipBlanks(text, afterWord);
            if (next < text.size() && text[next] != '{' && WordAt(text, next) != "if") {
                report(i, word);
            }
        } else if (word == "if" || word == "for" || word == "while") {
            std::size_t next = SkipBlanks(text, afterWord);
            if (word == "if" && WordAt(text, next) == "constexpr") {
                // 9 is the length of "constexpr"; the condition's parenthesis follows it as in a
                // plain `if`.
                next = SkipBlanks(text, next + 9);
            }
            if (next >= text.size() || text[next] != '(') {
                i = afterWord - 1;
                continue; // not a statement (an identifier in a macro's arguments, say)
            }
            // Without a closing parenthesis the body can't be located, so the scan of this text
            // ends there and the problems found so far are returned.
            const std::size_t afterCondition = AfterClosingParenthesis(text, next);
            if (afterCondition == std::string::npos) {
                break;
            }
            std::size_t body = SkipBlanks(text, afterCondition);
            // compare accepts a position equal to the text's size but throws beyond it, so `body`
            // must not pass the end.
            if (text.compare(body, 2, "[[") == 0) { // [[likely]], [[unlikely]]
                const std::size_t close = text.find("]]", body);
                // An attribute that is not closed puts the body at the end of the text, which
                // counts as not braced.
                body = close == std::string::npos ? text.size() : SkipBlanks(text, close + 2);
            }
            bool braced = body < text.size() && text[body] == '{';
            // A `;` after the condition is accepted where a `}` stands before the `while`: `}
            // while (x > 0);` passes, but `G(); while (x);` is reported.
            if (!braced && word == "while" && body < text.size() && text[body] == ';') {
                // The end of do { ... } while (condition);
                std::size_t before = i;
                while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) {
                    --before;
                }
                braced = before > 0 && text[before - 1] == '}';
            }
            if (!braced) {
                report(i, word);
            }
        }
        // Goes on right after the keyword, not after the body, so that nested statements are
        // judged too: `if (x) for (;;) G();` gives two reports. The 1 taken off is put back by the
        // loop's ++i.
        i = afterWord - 1;
    }
    return problems;
}

TEST(BracesTest, EveryBodyOfTheSourcesIsInBraces) {
    const fs::path root = RUSHLINE_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const std::string& tree : SOURCE_TREES) {
        // The directory iterator would throw on a missing folder; asserting first fails with the
        // name of the tree, so a tree that was moved can't drop out of the check unnoticed.
        ASSERT_TRUE(fs::is_directory(root / tree)) << tree;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no set order; sorting gives the same list of problems on each run.
    std::sort(files.begin(), files.end());
    // With few or no files found the test would pass without having checked anything, so a wrong
    // root has to fail here.
    ASSERT_GT(files.size(), 100u);
    std::vector<std::string> problems;
    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        for (std::string& problem : BracelessBodies(name, ReadFile(file))) {
            problems.push_back(std::move(problem));
        }
    }
    std::string all;
    for (const std::string& problem : problems) {
        all += problem + "\n";
    }
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(BracesTest, EachBracelessBodyIsNamedWithItsLine) {
    const std::string source = "void F(int x) {\n"
                               "    if (x > 0)\n"
                               "        return;\n"
                               "    for (int i = 0; i < x; ++i) G(i);\n"
                               "    while (x--) G(x);\n"
                               "    if (x) {\n"
                               "        G(1);\n"
                               "    } else\n"
                               "        G(2);\n"
                               "    if constexpr (sizeof(int) == 4) G(3);\n"
                               "}\n";
    const std::vector<std::string> expected = {
        "a.cpp:2: the body of `if` is not in braces",
        "a.cpp:4: the body of `for` is not in braces",
        "a.cpp:5: the body of `while` is not in braces",
        "a.cpp:8: the body of `else` is not in braces",
        "a.cpp:10: the body of `if` is not in braces",
    };
    EXPECT_EQ(BracelessBodies("a.cpp", source), expected);
}

// Holds what must not be reported: keywords in comments, strings, a raw string and macro
// definitions, a quote character and digit separators that could be misread as opening a literal,
// a lambda inside a condition, an attribute before the brace, and names that merely begin with a
// keyword.
TEST(BracesTest, BracedBodiesAndWhatIsNoStatementPass) {
    const std::string source = "#if defined(X)\n"
                               "#define CHECK(c) if (c) return\n"
                               "#else\n"
                               "#define LONG(c) \\\n"
                               "    while (c) G()\n"
                               "#endif\n"
                               "// if (x) return;\n"
                               "/* for (;;) G(); */\n"
                               "void F(int x) {\n"
                               "    const char* text = \"if (x) return; else G();\";\n"
                               "    const char* raw = R\"(while (x) G(\"else\");)\";\n"
                               "    const char quote = '\"';\n"
                               "    const int million = 1'000'000;\n"
                               "    if (x == 1) {\n"
                               "        G(1);\n"
                               "    } else if (x == 2) {\n"
                               "        G(2);\n"
                               "    } else {\n"
                               "        G(3);\n"
                               "    }\n"
                               "    if constexpr (sizeof(int) == 4) {\n"
                               "    }\n"
                               "    if (int y = x; y > [] { return 0; }()) [[likely]] {\n"
                               "    }\n"
                               "    for (int v : {1, 2}) {\n"
                               "        G(v);\n"
                               "    }\n"
                               "    do {\n"
                               "        --x;\n"
                               "    } while (x > 0);\n"
                               "    while (x < 3) {\n"
                               "        ++x;\n"
                               "    }\n"
                               "    G(for_each, endif, elsewhere, if_x);\n"
                               "}\n";
    EXPECT_EQ(BracelessBodies("b.cpp", source), std::vector<std::string>{});
}

} // namespace
