#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// An image decoded into RGBA pixels, rows bottom to top (as GL textures and Texture2D keep
// them): what a picture asset becomes for the renderer, which uploads it, and for the
// interface, which reads its alpha to test pointer hits. Assets::LoadPicture loads and keeps
// them.
struct Picture {
    // The largest picture the game decodes, in either direction. A picture's size is read from
    // its header before anything is decoded: a 16 384 x 16 384 file (a few hundred kilobytes of
    // PNG) would otherwise take gigabytes and seconds to load.
    static constexpr int MAX_SIDE = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    // Decodes the bytes of a PNG file (or another format stb_image reads); nothing, with the
    // decoder's reason in error, when they are not a readable image or are larger than
    // MAX_SIDE x MAX_SIDE.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace engine
