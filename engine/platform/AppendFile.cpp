/*
 * Owns one POSIX descriptor opened for appending, with -1 standing for no file. A move hands the
 * descriptor over and leaves -1 behind, so a single object closes it. Append joins the line and
 * its newline in one buffer before writing.
 */
#include "engine/platform/AppendFile.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

AppendFile::AppendFile(const std::filesystem::path& file) : _path(file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // O_APPEND puts each write at the current end of the file, and mode 0600 applies only when
    // this call creates it. A failed open leaves -1.
    _fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _path(std::move(other._path)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) {
            ::close(_fd);
        }
        _fd = std::exchange(other._fd, -1);
        _path = std::move(other._path);
    }
    return *this;
}

AppendFile::~AppendFile() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

// One write for the whole line; a short write (a full disk) is carried on until done or failed.
bool AppendFile::Append(std::string_view line) {
    if (_fd < 0) {
        return false;
    }
    std::string text(line);
    text += '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, or the loop could spin without progress.
        if (n <= 0) {
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

} // namespace engine
