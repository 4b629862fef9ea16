#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. A line reads "H:M:S.MS F(T) message\n": the local time of day without leading
// zeros, then the frame and tick counters, which stay 0.
//
// Where each level goes:
//  - Info: the debug log (log.txt and, when asked, standard output), the history, the listener.
//  - Error: the history and the listener, and the debug log as well, so that a failure is never
//    missing from log.txt.
//  - Warning and Debug: dropped from all of those; they reach only the diagnostics listener, which
//    tests and developer tools may install.
class Log {
public:
    using Listener = std::function<void(LogLevel level, const std::string& line)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Debug(std::string_view message);

    static std::string FormatLine(std::string_view message); // the line for message, with "\n"

    static std::vector<std::string> History(); // info and error lines, oldest first
    static void ClearHistory();
    static constexpr std::size_t HISTORY_LIMIT = 10000; // older lines are dropped past this

    static void SetListener(Listener listener);           // info and error lines; empty to clear
    static void SetDiagnosticListener(Listener listener); // warning and debug messages (no line)

    // The debug log's sinks.
    static bool OpenFile(const std::filesystem::path& file); // appends; false when it cannot open
    static void CloseFile();
    static void SetStdout(bool on);
};

} // namespace engine
