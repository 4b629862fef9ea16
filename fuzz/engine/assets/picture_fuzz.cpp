// Arbitrary bytes as a picture file. A picture either decodes, within the size limit, into
// exactly width x height RGBA pixels, or is refused with a reason; it never takes more memory
// than the limit allows.

#include "engine/assets/Picture.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<engine::Picture> picture =
        engine::Picture::Decode(std::span<const std::uint8_t>(data, size), error);
    if (!picture) {
        if (error.empty()) {
            std::abort(); // a refusal says why
        }
        return 0;
    }
    if (picture->width < 1 || picture->height < 1 || picture->width > engine::Picture::MAX_SIDE ||
        picture->height > engine::Picture::MAX_SIDE ||
        picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4) {
        std::abort();
    }
    return 0;
}
