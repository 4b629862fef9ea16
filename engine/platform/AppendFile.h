#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A file that lines are appended to, each with one write() straight to the system, so that a
// killed game loses at most the line it was writing. Used by the local service clients for
// their records (analytics events, attribution calls).
class AppendFile {
public:
    AppendFile() = default;
    explicit AppendFile(const std::filesystem::path& file); // creates folder and file; see isOpen
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    bool isOpen() const { return _fd >= 0; }
    const std::filesystem::path& path() const { return _path; }
    bool Append(std::string_view line); // adds "\n"; false when not all of it was written

private:
    int _fd = -1;
    std::filesystem::path _path;
};

} // namespace engine
