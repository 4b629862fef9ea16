/*
 * Routes log messages by level to a bounded history, an optional file, standard output and two
 * callbacks. The four level functions feed Emit, which formats info and error lines and hands them
 * to the sinks, while warnings and debug messages go only to the diagnostics callback. One shared
 * state holds the sinks, and its mutex is taken for each access but released before a callback
 * runs.
 */
#include "engine/core/Log.h"

#include "engine/core/Clock.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

// The mutex guards all the other fields. Until a sink is set, info and error lines reach only the
// history.
struct LogState {
    std::mutex mutex;
    std::deque<std::string> history;
    Log::Listener listener;
    Log::Listener diagnostics;
    std::FILE* file = nullptr;
    bool toStdout = false;
};

// Built on first use, so static initialisers elsewhere can already log.
LogState& State() {
    static LogState state;
    return state;
}

// Sends one formatted line where its level goes.
void Emit(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level == LogLevel::Warning || level == LogLevel::Debug) {
        Log::Listener diagnostics;
        {
            std::lock_guard lock(s.mutex);
            // Copied under the lock and called after it, so a diagnostics callback may log or
            // replace itself without deadlocking.
            diagnostics = s.diagnostics;
        }
        if (diagnostics) {
            diagnostics(level, std::string(message));
        }
        return;
    }
    const std::string line = Log::FormatLine(message);
    Log::Listener listener;
    {
        std::lock_guard lock(s.mutex);
        s.history.push_back(line);
        // Trimming under the same lock as the push keeps other threads from seeing more than
        // HISTORY_LIMIT lines.
        while (s.history.size() > Log::HISTORY_LIMIT) {
            s.history.pop_front();
        }
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            // Flushing each line hands it to the system at once, so it is not left in the buffer
            // if the process crashes.
            std::fflush(s.file);
        }
        if (s.toStdout) {
            std::cout << line;
            std::cout.flush();
        }
        listener = s.listener;
    }
    // Called outside the lock so that a listener may log again.
    if (listener) {
        listener(level, line);
    }
}

} // namespace

void Log::Info(std::string_view message) {
    Emit(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Emit(LogLevel::Error, message);
}
void Log::Warning(std::string_view message) {
    Emit(LogLevel::Warning, message);
}
void Log::Debug(std::string_view message) {
    Emit(LogLevel::Debug, message);
}

// Formats message as a log line stamped with the clock's local time of day.
std::string Log::FormatLine(std::string_view message) {
    const LocalDateTime now = Clock::NowLocal();
    // Numbers are not padded: 9 h, 5 min, 3 s and 7 ms give "9:5:3.7 0(0) ".
    std::string line = std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" +
                       std::to_string(now.second) + "." + std::to_string(now.millisecond) +
                       " 0(0) ";
    line.append(message);
    line.push_back('\n');
    return line;
}

// Copies the history out, so that callers never hold the lock.
std::vector<std::string> Log::History() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.history.begin(), s.history.end()};
}

void Log::ClearHistory() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.history.clear();
}

void Log::SetListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void Log::SetDiagnosticListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.diagnostics = std::move(listener);
}

// Opens file for appending as the debug log, closing any earlier one.
bool Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
    }
    // The earlier file is already closed here, so a failed open leaves no log file and Emit skips
    // that sink. Binary mode writes "\n" unchanged.
    s.file = std::fopen(file.c_str(), "ab");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
    }
    // Cleared so that neither Emit nor a second close touches the closed handle.
    s.file = nullptr;
}

void Log::SetStdout(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStdout = on;
}

} // namespace engine
