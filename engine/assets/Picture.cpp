#include "engine/assets/Picture.h"

#include <stb_image.h>

#include <limits>

namespace engine {

namespace {

// stb_image's reason for its last failure; the system's build of it gives "" for some of them.
std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "corrupt or unsupported image data";
}

} // namespace

// stb_image decodes; the rows are turned bottom to top on the way, as the textures keep them.
std::optional<Picture> Picture::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        error = FailureReason();
        return std::nullopt;
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        error = std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than the limit of " + std::to_string(MAX_SIDE) + " x " +
                std::to_string(MAX_SIDE);
        return std::nullopt;
    }
    Picture picture;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                            &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr) {
        error = FailureReason();
        return std::nullopt;
    }
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) *
                                             static_cast<std::size_t>(picture.height) * 4);
    stbi_image_free(pixels);
    return picture;
}

} // namespace engine
