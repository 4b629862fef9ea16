#pragma once

#include "game/config/reader/ByteStream.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace game {

// A byte stream over an open file, read where it lies rather than copied into memory; the file
// stays open as long as the stream lives.
class FileStream final : public ByteStream {
public:
    // The stream of the file, or nullptr when it cannot be opened for reading.
    static std::unique_ptr<FileStream> Open(const std::filesystem::path& file);

    std::size_t Read(std::uint8_t* dst, std::size_t count) override;
    std::uint64_t Position() const override { return _position; }
    void SetPosition(std::uint64_t position) override { _position = position; }
    std::uint64_t Length() const override { return _length; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    FileStream(std::FILE* file, std::uint64_t length) : _file(file), _length(length) {}

    std::unique_ptr<std::FILE, Closer> _file;
    std::uint64_t _length;
    std::uint64_t _position = 0;
    std::uint64_t _filePosition = 0; // where the FILE stands, to skip needless seeks
};

} // namespace game
