#include "game/config/bundle/FileStream.h"

#include <system_error>

namespace game {

// Opens a regular file for reading and notes its length.
std::unique_ptr<FileStream> FileStream::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return nullptr;
    }
    const std::uintmax_t length = std::filesystem::file_size(file, ec);
    if (ec) {
        return nullptr;
    }
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<FileStream>(new FileStream(handle, std::uint64_t(length)));
}

// Copies up to count bytes from the position; fewer only at the end of the file.
std::size_t FileStream::Read(std::uint8_t* dst, std::size_t count) {
    if (_position >= _length || count == 0) {
        return 0;
    }
    if (_filePosition != _position) {
        if (fseeko(_file.get(), off_t(_position), SEEK_SET) != 0) {
            return 0;
        }
        _filePosition = _position;
    }
    const std::size_t got = std::fread(dst, 1, count, _file.get());
    _position += got;
    _filePosition += got;
    return got;
}

} // namespace game
