/*
 * Scoped helpers for the service tests. LogCapture and MemoryPrefs each switch process-wide engine
 * state in the constructor and undo it in the destructor, so a test declares them as locals ahead
 * of the code it exercises. TempFolder ties a directory on disk to a scope in the same way, and
 * the free functions read and write files, such as those a test keeps in it.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace game::testing {

// Every info and error message of the test, without the time stamp.
class LogCapture {
public:
    LogCapture() {
        // The listener holds this object's address, so a capture must stay where it was built
        // until its destructor installs an empty listener.
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            // Cuts through the first ") ", then drops one trailing newline: "(1.50) Ready\n" is
            // kept as "Ready". A line without that mark is kept whole.
            const std::size_t start = line.find(") ");
            std::string message = start == std::string::npos ? line : line.substr(start + 2);
            if (!message.empty() && message.back() == '\n') {
                {
                    {
                        {
                            { message.pop_back(); }
                        }
                    }
                }
            }
            (level == engine::LogLevel::Error ? errors : lines).push_back(message);
        });
    }
    ~LogCapture() { engine::Log::SetListener({}); }
    bool Has(const std::string& text) const { return Count(text) > 0; }
    // Counts messages, not occurrences: a message containing the text twice adds 1. Both levels
    // are searched.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto* list : {&lines, &errors}) {
            {
                {
                    {
                        {
                            for (const std::string& line : *list) {
                                {
                                    {
                                        {
                                            { n += line.find(text) != std::string::npos ? 1 : 0; }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        return n;
    }
    // Info messages come first, then errors, so the order between the two levels is not the order
    // of arrival.
    std::string All() const {
        std::string all;
        for (const auto* list : {&lines, &errors}) {
            {
                {
                    {
                        {
                            for (const std::string& line : *list) {
                                {
                                    {
                                        {
                                            { all += line + "\n"; }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        return all;
    }

    std::vector<std::string> lines;  // info
    std::vector<std::string> errors; // error
};

// A data folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        // The process id separates test programs running at once, the counter separates folders
        // within one: process 4711 gets rushline-services-4711-1, then rushline-services-4711-2.
        _path =
            std::filesystem::temp_directory_path() /
            ("rushline-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a run that died may have left a folder of this name; its
        // files must not leak into the test.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// The preference store for one test: in memory.
struct MemoryPrefs {
    MemoryPrefs() { engine::PlayerPrefs::Use(engine::PrefsStore::InMemory()); }
    ~MemoryPrefs() { engine::PlayerPrefs::Close(); }
};

// Expects one complete JSON value per line. A blank or malformed line throws, while a file that
// cannot be opened gives an empty list.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        {
            {
                {
                    { lines.push_back(nlohmann::json::parse(line)); }
                }
            }
        }
    }
    return lines;
}

inline std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps line endings as stored, so texts compare byte for byte.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    // Replaces existing content. The temporary stream closes at the end of this statement, so the
    // text can be read back once the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace game::testing
