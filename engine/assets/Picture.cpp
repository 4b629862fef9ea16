#include "engine/assets/Picture.h"

#include <stb_image.h>

#include <limits>

namespace engine {

// stb_image decodes; the rows are turned bottom to top on the way, as the textures keep them.
std::optional<Picture> Picture::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return std::nullopt;
    }
    Picture picture;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                            &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) *
                                             static_cast<std::size_t>(picture.height) * 4);
    stbi_image_free(pixels);
    return picture;
}

} // namespace engine
