// The layer table at the top of docs/architecture.md is the one statement of which library may
// include which. These tests read it from there and hold the sources and their CMake links to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Relative to the root of the tree under test, and also the start of the messages about the table.
constexpr const char* TABLE_FILE = "docs/architecture.md";
// Compared with the whole trimmed line, so a longer heading that begins this way does not match.
constexpr const char* TABLE_HEADING = "## Layers";
// The source trees held to the table; tests, benchmarks and fuzz targets may reach anything.
const std::vector<std::string> SOURCE_TREES = {"engine", "game", "apps", "tools"};

// The names of the tree as it is, and the allowances, until the table's state is reached.
struct Allowances {
    // Applied by RowOfFolder before it looks up the row. The lookup is done once, so one renaming
    // does not lead on to another.
    std::map<std::string, std::string> folders;          // folder today -> folder in the table
    std::map<std::string, std::string> targets;          // target today -> library in the table
    // Consulted when the table itself forbids the use. One pair opens the whole row to the other
    // row, whichever of their libraries it names, but does not extend to what that other row
    // reaches.
    std::set<std::pair<std::string, std::string>> edges; // (library, library it may include)
    // Silences just the complaint that a row has no sources; the names are those of the table.
    std::set<std::string> missingFolders;                // rows whose folder is still to come
};

// One row of the table.
struct Row {
    int line = 0;                       // in the table's file
    std::string folder;                 // "game/flow"
    // Holds at least one name, since ReadTable turns away a row without any; the messages rely on
    // this when they take front().
    std::vector<std::string> libraries; // "game_flow"; the executable's folder holds two
    // Names as written in the table. One of them may have no row, which CheckAndClose reports.
    std::vector<std::string> mayInclude;
    bool planned = false; // a library still to come, listed where it is meant to go
};

// Rows are referred to by their index in `rows`, and their order carries meaning (bottom to top),
// so they must not be moved once read. ReadTable fills all but `allowed`; CheckAndClose fills
// that, and MayUse needs it.
struct LayerTable {
    std::vector<Row> rows;
    std::map<std::string, std::size_t> rowOfLibrary;
    std::map<std::string, std::size_t> rowOfFolder;
    std::vector<std::set<std::size_t>> allowed; // per row: itself and every row it reaches
};

std::string Trim(const std::string& text) {
    // The carriage return counts as a blank so that a file with CRLF line ends reads the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The `quoted` names of a table cell, in order.
std::vector<std::string> QuotedNames(const std::string& cell) {
    std::vector<std::string> names;
    // Takes the backticks in pairs, so text between two names is skipped, and a last backtick
    // without a partner ends the search.
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        names.push_back(cell.substr(open + 1, close - open - 1));
        open = cell.find('`', close + 1);
    }
    return names;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(Trim(line));
    std::string cell;
    // "| `engine/low` | `engine_low` | | low |" splits into an empty piece and four cells. The
    // closing bar adds no cell, because getline finds nothing after it.
    while (std::getline(in, cell, '|')) {
        cells.push_back(Trim(cell));
    }
    // Drops just the empty piece before the leading bar. Empty cells further on must stay, or the
    // columns after them would shift.
    if (!cells.empty() && cells.front().empty()) {
        cells.erase(cells.begin());
    }
    return cells;
}

// Reads the first table under the heading; every fault of the table itself goes to problems.
LayerTable ReadTable(const fs::path& root, std::vector<std::string>& problems) {
    LayerTable table;
    std::ifstream in(root / TABLE_FILE);
    if (!in) {
        problems.push_back(std::string(TABLE_FILE) + ": cannot be read");
        // The empty table still goes through the other checks, so each source folder is then
        // reported as having no row as well.
        return table;
    }
    std::string line;
    int number = 0;
    bool underHeading = false;
    bool inTable = false;
    int tableLine = 0; // 1: the header, 2: the separator, then the rows
    while (std::getline(in, line)) {
        ++number;
        if (!underHeading) {
            underHeading = Trim(line) == TABLE_HEADING;
            continue;
        }
        // Text between the heading and the table is passed over; once the table has begun, the
        // first line without a leading bar ends it.
        const bool tableRow = Trim(line).starts_with("|");
        if (!tableRow) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        // The header and separator are recognised by their position, not by what they say.
        if (++tableLine <= 2) {
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        Row row;
        row.line = number;
        const std::string where = std::string(TABLE_FILE) + ":" + std::to_string(number) + ": ";
        // The third cell may be without names, as for a bottom row that includes nothing, but it
        // has to be there. A faulty row is left out of the table, so its library counts as unknown
        // to the rows that name it.
        if (cells.size() < 3 || QuotedNames(cells[0]).size() != 1 ||
            QuotedNames(cells[1]).empty()) {
            problems.push_back(where + "a row needs a `folder`, its `library` and what it may "
                                       "include");
            continue;
        }
        row.folder = QuotedNames(cells[0]).front();
        row.libraries = QuotedNames(cells[1]);
        // The mark is looked for in the library cell and stands outside the backticks, so it does
        // not become part of the name.
        row.planned = cells[1].find("(planned)") != std::string::npos;
        row.mayInclude = QuotedNames(cells[2]);
        // The index the row will have once it is pushed below; nothing may be added to `rows` in
        // between.
        const std::size_t index = table.rows.size();
        // emplace keeps the first entry, so a repeated folder or library goes on meaning its first
        // row. The second row is reported but still added.
        if (!table.rowOfFolder.emplace(row.folder, index).second) {
            problems.push_back(where + row.folder + " has a second row");
        }
        for (const std::string& library : row.libraries) {
            if (!table.rowOfLibrary.emplace(library, index).second) {
                problems.push_back(where + library + " has a second row");
            }
        }
        table.rows.push_back(std::move(row));
    }
    // Also reached when the heading is missing or when none of the rows could be read.
    if (table.rows.empty()) {
        problems.push_back(std::string(TABLE_FILE) + ": no layer table under \"" + TABLE_HEADING +
                           "\"");
    }
    return table;
}

std::string LineOf(const Row& row) {
    return std::string(TABLE_FILE) + ":" + std::to_string(row.line) + ": ";
}

// Checks that every row names known libraries below itself and that no cycle runs through the
// rows, then works out what each row may include.
void CheckAndClose(LayerTable& table, std::vector<std::string>& problems) {
    const std::size_t count = table.rows.size();
    // edges[i] holds the rows that row i names directly; the names are turned into indices here so
    // that the walks below need no lookups.
    std::vector<std::vector<std::size_t>> edges(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = table.rows[i];
        for (const std::string& name : row.mayInclude) {
            const auto found = table.rowOfLibrary.find(name);
            if (found == table.rowOfLibrary.end()) {
                problems.push_back(LineOf(row) + row.libraries.front() + " may include " + name +
                                   ", which has no row");
                continue;
            }
            // Rows stand bottom to top, so an allowed row has a smaller index; the row itself
            // fails this too. The edge is kept even when it is reported, so that the search below
            // can show the cycle it may close.
            if (found->second >= i) {
                problems.push_back(LineOf(row) + row.libraries.front() + " names " + name +
                                   ", which does not stand below it: the table goes bottom to top");
            }
            edges[i].push_back(found->second);
        }
    }
    // A cycle, named with its libraries, however the rows are ordered.
    std::vector<int> state(count, 0); // 0: not seen, 1: on the path, 2: done
    std::vector<std::size_t> path;
    // A std::function because the lambda has to call itself by name.
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        state[i] = 1;
        path.push_back(i);
        for (std::size_t next : edges[i]) {
            // Meeting a row that is still on the path closes a cycle. A row that is done was
            // merely reached by a second way, as when two libraries share a lower one, and is no
            // fault.
            if (state[next] == 1) {
                std::string cycle;
                // Starts at the repeated row, since what led up to it is not part of the cycle.
                // With path {low, high} and an edge back to low, this gives "low -> high -> " and
                // the message adds "low".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
                    cycle += table.rows[*it].libraries.front() + " -> ";
                }
                problems.push_back(LineOf(table.rows[next]) + "a cycle: " + cycle +
                                   table.rows[next].libraries.front());
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[i] = 2;
    };
    // Starts from each row not yet seen, because no single row need reach all the others.
    for (std::size_t i = 0; i < count; ++i) {
        if (state[i] == 0) {
            visit(i);
        }
    }
    // Collects for each row everything it can reach, itself included. If later names high and high
    // names low, later may include low without naming it.
    table.allowed.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::size_t> todo = {i};
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            // A row goes on to its edges just the first time it is inserted, which is what ends
            // the walk when the table holds a cycle.
            if (table.allowed[i].insert(at).second) {
                todo.insert(todo.end(), edges[at].begin(), edges[at].end());
            }
        }
    }
}

// Whether the row may include (or link) the other row.
bool MayUse(const LayerTable& table, const Allowances& allow, std::size_t from, std::size_t to) {
    // A row is in its own set, so includes within one folder and links between libraries of one
    // row pass here.
    if (table.allowed[from].contains(to)) {
        return true;
    }
    for (const std::string& a : table.rows[from].libraries) {
        for (const std::string& b : table.rows[to].libraries) {
            if (allow.edges.contains({a, b})) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::size_t> RowOfFolder(const LayerTable& table, const Allowances& allow,
                                       std::string folder) {
    // `folder` is taken by value because a renaming replaces it. The lookup is exact: a subfolder
    // does not inherit the row of its parent.
    if (const auto renamed = allow.folders.find(folder); renamed != allow.folders.end()) {
        folder = renamed->second;
    }
    const auto found = table.rowOfFolder.find(folder);
    if (found == table.rowOfFolder.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool IsSource(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".hpp";
}

// Every folder under the source trees that holds a source file, as "game/flow".
std::set<std::string> SourceFolders(const fs::path& root) {
    // The set gives each folder once and in sorted order, however many sources it holds, which
    // also keeps the order of the problems steady.
    std::set<std::string> folders;
    for (const std::string& tree : SOURCE_TREES) {
        // A missing tree is skipped rather than reported, since the small trees of the fixture
        // have no apps or tools folder.
        if (!fs::is_directory(root / tree)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                // Names the folder the file lies in directly, so a folder that holds nothing but
                // subfolders does not appear.
                folders.insert(fs::relative(entry.path().parent_path(), root).generic_string());
            }
        }
    }
    return folders;
}

// Every source folder has a row, and every row that is not planned has its folder.
void CheckFolders(const fs::path& root, const LayerTable& table, const Allowances& allow,
                  std::vector<std::string>& problems) {
    const std::set<std::string> folders = SourceFolders(root);
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        const auto row = RowOfFolder(table, allow, folder);
        if (!row) {
            problems.push_back(folder + ": a source folder without a row in the layer table of " +
                               TABLE_FILE);
            continue;
        }
        // Records the table's name for the folder, not the one on disk, because the loop below
        // compares it with the rows; the two differ when the folder is renamed by an allowance.
        seen.insert(table.rows[*row].folder);
        if (table.rows[*row].planned) {
            problems.push_back(LineOf(table.rows[*row]) + folder +
                               " has sources: its row is no longer planned");
        }
    }
    for (const Row& row : table.rows) {
        if (!row.planned && !seen.contains(row.folder) &&
            !allow.missingFolders.contains(row.folder)) {
            problems.push_back(LineOf(row) + row.folder +
                               " has no sources: mark its row planned or drop it");
        }
    }
}

// The path of an `#include "..."` line, if the line is one.
std::optional<std::string> QuotedInclude(const std::string& line) {
    // Peels the line from the left, trimming after each step, so that blanks around the # do not
    // matter: `  #  include "engine/gone/Gone.h" // old` gives engine/gone/Gone.h. Includes in
    // angle brackets give nothing.
    std::string text = Trim(line);
    if (!text.starts_with("#")) {
        return std::nullopt;
    }
    text = Trim(text.substr(1));
    if (!text.starts_with("include")) {
        return std::nullopt;
    }
    // 7 is the length of "include".
    text = Trim(text.substr(7));
    if (!text.starts_with("\"")) {
        return std::nullopt;
    }
    const std::size_t close = text.find('"', 1);
    if (close == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(1, close - 1);
}

// Every quoted include of the sources against the table, as "file:line: what is wrong".
void CheckIncludes(const fs::path& root, const LayerTable& table, const Allowances& allow,
                   std::vector<std::string>& problems) {
    const std::set<std::string> trees(SOURCE_TREES.begin(), SOURCE_TREES.end());
    for (const std::string& folder : SourceFolders(root)) {
        const auto from = RowOfFolder(table, allow, folder);
        if (!from) {
            continue; // reported by CheckFolders
        }
        std::vector<fs::path> files;
        // Not recursive: subfolders with sources come up in the outer loop under their own row.
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            const std::string name = fs::relative(file, root).generic_string();
            while (std::getline(in, line)) {
                ++number;
                const std::optional<std::string> included = QuotedInclude(line);
                if (!included) {
                    continue;
                }
                const std::string where = name + ":" + std::to_string(number) + ": ";
                const fs::path path(*included);
                // Checked before the tree test, because a path such as "../low/Low.h" begins with
                // ".." and would otherwise be passed over as an outside header.
                if (included->find("..") != std::string::npos) {
                    problems.push_back(where + "includes \"" + *included +
                                       "\": include by the path from the repository root");
                    continue;
                }
                // The first part of the path decides: "engine/low/Low.h" begins with a source tree
                // and is held to the table.
                if (!trees.contains(path.begin()->string())) {
                    continue; // an outside library's header
                }
                const std::string target = path.parent_path().generic_string();
                // The row comes from the folder of the included path alone; whether the header
                // exists is not looked at.
                const auto to = RowOfFolder(table, allow, target);
                if (!to) {
                    problems.push_back(where + "includes " + *included + ", whose folder " +
                                       target + " has no row in the layer table");
                } else if (!MayUse(table, allow, *from, *to)) {
                    problems.push_back(where + "includes " + *included + ": " +
                                       table.rows[*from].libraries.front() + " may not include " +
                                       table.rows[*to].libraries.front() + " (the layer table in " +
                                       TABLE_FILE + ")");
                }
            }
        }
    }
}

// The calls of a CMake file that link a target: rushline_library(NAME DEPS ...) and
// target_link_libraries(NAME ...), each as its words (the target first).
std::vector<std::vector<std::string>> LinkCalls(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        // Cuts CMake comments so that a library named in one is not taken for a link. Without a #
        // the find gives npos and the whole line stays. The line break keeps the words of
        // neighbouring lines apart.
        text += line.substr(0, line.find('#')) + "\n";
    }
    std::vector<std::vector<std::string>> calls;
    for (const std::string& command :
         std::vector<std::string>{"rushline_library(", "target_link_libraries("}) {
        for (std::size_t at = text.find(command); at != std::string::npos;
             at = text.find(command, at + 1)) {
            // Turns away a longer command name that merely ends in one of these two.
            if (at > 0 &&
                (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
                continue;
            }
            const std::size_t open = at + command.size();
            const std::size_t close = text.find(')', open);
            // If the call is not closed, `close` is npos and the difference is still large enough
            // for substr to run to the end of the text.
            std::stringstream words(text.substr(open, close - open));
            std::vector<std::string> call;
            for (std::string word; words >> word;) {
                // Drops the keywords, so rushline_library(engine_low DEPS engine_high glm::glm)
                // becomes engine_low, engine_high, glm::glm. The callers rely on the target being
                // first and on no call being empty.
                if (word != "DEPS" && word != "PUBLIC" && word != "PRIVATE" &&
                    word != "INTERFACE") {
                    call.push_back(word);
                }
            }
            if (!call.empty()) {
                calls.push_back(std::move(call));
            }
        }
    }
    return calls;
}

// Every link of the source folders' CMake files to a library of the tree against the table.
void CheckLinks(const fs::path& root, const LayerTable& table, const Allowances& allow,
                std::vector<std::string>& problems) {
    for (const std::string& folder : SourceFolders(root)) {
        // The row allowed to link comes from the folder of the CMake file, not from the name of
        // the target in the call.
        const auto from = RowOfFolder(table, allow, folder);
        const fs::path file = root / folder / "CMakeLists.txt";
        if (!from || !fs::exists(file)) {
            continue;
        }
        const std::string name = fs::relative(file, root).generic_string();
        for (const std::vector<std::string>& call : LinkCalls(file)) {
            // Starts at 1 because word 0 is the target itself.
            for (std::size_t i = 1; i < call.size(); ++i) {
                std::string library = call[i];
                if (const auto renamed = allow.targets.find(library);
                    renamed != allow.targets.end()) {
                    library = renamed->second;
                }
                // Tells the project's own libraries by their prefix. A new library with another
                // prefix would be passed over as an outside package, so this has to be kept in
                // step with the names in the table.
                const bool ours =
                    library.starts_with("engine_") || library.starts_with("game_") ||
                    (library.starts_with("rushline_") && library != "rushline_options");
                if (!ours) {
                    continue; // an outside package or the project's compile options
                }
                const auto to = table.rowOfLibrary.find(library);
                if (to == table.rowOfLibrary.end()) {
                    problems.push_back(name + ": " + call[0] + " links " + call[i] +
                                       ", which has no row in the layer table");
                } else if (!MayUse(table, allow, *from, to->second)) {
                    problems.push_back(name + ": " + call[0] + " links " + call[i] + ": " +
                                       table.rows[*from].libraries.front() + " may not include " +
                                       library + " (the layer table in " + TABLE_FILE + ")");
                }
            }
        }
    }
}

// Every problem of a tree: its table, its folders, its includes and its links.
std::vector<std::string> CheckTree(const fs::path& root, const Allowances& allow) {
    std::vector<std::string> problems;
    // The order matters: the rows must be read before they are closed, and MayUse, called by the
    // include and link checks, indexes what CheckAndClose has filled. Those two checks skip a
    // folder without a row, which CheckFolders reports. Problems add up, so one fault does not
    // hide the rest.
    LayerTable table = ReadTable(root, problems);
    CheckAndClose(table, problems);
    CheckFolders(root, table, allow, problems);
    CheckIncludes(root, table, allow, problems);
    CheckLinks(root, table, allow, problems);
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(LayeringTest, TheTreeFollowsTheLayerTable) {
    // The allowances are empty, so the real tree gets no exemptions; one that is needed for a
    // while would be filled in here.
    const std::vector<std::string> problems = CheckTree(RUSHLINE_SOURCE_DIR, Allowances{});
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A small tree with one fault each: the check names it with its place.
class LayeringFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/rushline-layers-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running, so no files are written under
        // an empty root.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
    }
    void TearDown() override { fs::remove_all(_root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((_root / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the check reads it. It does not create folders, hence the line above.
        std::ofstream(_root / path) << text;
    }
    // A table of the given rows ("| `engine/low` | `engine_low` | | low |"), with text around it.
    void WriteTable(const std::vector<std::string>& rows) {
        std::string text = "# Architecture\n\n## Layers\n\nBottom to top.\n\n"
                           "| folder | library | may include | holds |\n|---|---|---|---|\n";
        for (const std::string& row : rows) {
            text += row + "\n";
        }
        // The second table proves that reading stops after the first; its row has no quoted names
        // and would otherwise be reported.
        Write(TABLE_FILE,
              text + "\n## Build\n\n| not | the | layer | table |\n|---|---|---|---|\n");
    }

    fs::path _root;
};

TEST_F(LayeringFixture, EachFaultIsNamedWithItsPlace) {
    // Passes with the base files written below: low and high have sources, and the planned row has
    // none.
    const std::vector<std::string> sound = {
        "| `engine/low` | `engine_low` | | the bottom |",
        "| `engine/high` | `engine_high` | `engine_low` | above it |",
        "| `game/later` | `game_later` (planned) | `engine_high` | to come |",
    };
    struct Case {
        const char* fault;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> expected; // each a piece of one problem line
    };
    // Each case adds its files to the same base tree. The cycle expects two problems, since the
    // edge from low up to high both breaks the order and closes the loop; the other faults give
    // one each.
    const std::vector<Case> cases = {
        {"none", sound, {}, {}},
        {"a wrong-way include",
         sound,
         {{"engine/low/Low.cpp",
           "#include \"engine/low/Low.h\"\n\n#include \"engine/high/High.h\"\n"}},
         {"engine/low/Low.cpp:3: includes engine/high/High.h: engine_low may not include "
          "engine_high"}},
        {"an include by a relative path",
         sound,
         {{"engine/high/High.cpp", "#include \"../low/Low.h\"\n"}},
         {"engine/high/High.cpp:1: includes \"../low/Low.h\": include by the path from the "
          "repository root"}},
        {"an include of a folder without a row",
         sound,
         {{"engine/high/High.cpp", "  #  include \"engine/gone/Gone.h\" // old\n"}},
         {"engine/high/High.cpp:1: includes engine/gone/Gone.h, whose folder engine/gone has no "
          "row"}},
        {"a source folder without a row",
         sound,
         {{"engine/stray/Stray.h", "#pragma once\n"}},
         {"engine/stray: a source folder without a row"}},
        {"a planned row with sources",
         sound,
         {{"game/later/Later.h", "#include \"engine/high/High.h\"\n"}},
         {"docs/architecture.md:11: game/later has sources: its row is no longer planned"}},
        {"a row without sources",
         {sound[0], sound[1], "| `engine/empty` | `engine_empty` | `engine_low` | nothing |"},
         {},
         {"docs/architecture.md:11: engine/empty has no sources"}},
        {"a cycle",
         {"| `engine/low` | `engine_low` | `engine_high` | the bottom |", sound[1]},
         {},
         {"docs/architecture.md:9: engine_low names engine_high, which does not stand below it",
          "a cycle: engine_low -> engine_high -> engine_low"}},
        {"a row naming an unknown library",
         {sound[0], "| `engine/high` | `engine_high` | `engine_low`, `engine_lost` | above it |"},
         {},
         {"docs/architecture.md:10: engine_high may include engine_lost, which has no row"}},
        {"a wrong-way link",
         sound,
         {{"engine/low/CMakeLists.txt", "# engine_high is not linked\nrushline_library(engine_low "
                                        "DEPS engine_high glm::glm)\n"}},
         {"engine/low/CMakeLists.txt: engine_low links engine_high: engine_low may not include "
          "engine_high"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clears what the previous case wrote, or its faults would show up again; Write makes the
        // folders anew.
        fs::remove_all(_root);
        WriteTable(c.rows);
        // The base tree itself holds an angle-bracket include, an allowed include and an allowed
        // link, so each case also shows that these raise no problem.
        Write("engine/low/Low.h", "#pragma once\n#include <vector>\n");
        Write("engine/high/High.h", "#pragma once\n#include \"engine/low/Low.h\"\n");
        Write("engine/high/CMakeLists.txt", "rushline_library(engine_high DEPS engine_low)\n");
        for (const auto& [path, text] : c.files) {
            Write(path, text);
        }
        const std::vector<std::string> problems = CheckTree(_root, Allowances{});
        for (const std::string& piece : c.expected) {
            EXPECT_TRUE(std::any_of(
                problems.begin(), problems.end(),
                [&](const std::string& p) { return p.find(piece) != std::string::npos; }))
                << "missing: " << piece << "\ngot:\n"
                << Joined(problems);
        }
        // The pieces above show that what is expected is there; the equal count shows that nothing
        // else was reported, which is the whole test for the case "none".
        EXPECT_EQ(problems.size(), c.expected.size()) << Joined(problems);
    }
}

} // namespace
