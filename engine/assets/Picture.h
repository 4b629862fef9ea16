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
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    // Decodes the bytes of a PNG file (or another format stb_image reads); nothing, with the
    // decoder's reason in error, when they are not a readable image.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace engine
