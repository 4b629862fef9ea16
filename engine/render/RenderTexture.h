#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An image a camera draws into instead of the screen, with colour (RGBA, alpha kept) and depth,
// which materials then show like any texture (by its name in a texture slot). Plain data: the
// GL side makes and keeps the GPU image and copies the pixels back into pixels() when asked
// (ReadPixels), which is how tests and tools see what was drawn.
class RenderTexture {
public:
    RenderTexture(std::string name, int width, int height);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }

    // RGBA rows bottom to top, filled by the renderer on request; empty until then.
    std::vector<std::uint8_t>& pixels() { return _pixels; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    bool readBackRequested() const { return _readBack; }
    void RequestReadBack(bool request = true) { _readBack = request; }

    // Render textures by name, for cameras and materials that name one. Create replaces an
    // earlier one of that name; Find gives null for an unknown name (or one no longer held).
    static std::shared_ptr<RenderTexture> Create(std::string name, int width, int height);
    static std::shared_ptr<RenderTexture> Find(std::string_view name);

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    bool _readBack = false;
};

} // namespace engine
