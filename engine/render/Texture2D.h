#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An image made in memory (a video frame, a generated pattern): RGBA pixels, rows bottom to
// top, that code may change every frame. Apply marks the change, and the renderer uploads the
// new pixels before it next draws with the texture. Materials name it like an image asset.
class Texture2D {
public:
    Texture2D(std::string name, int width, int height);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }
    std::vector<std::uint8_t>& pixels() { return _pixels; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Another size keeps nothing of the old pixels.
    void Resize(int width, int height);
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a = 255);
    void Apply() { ++_version; }
    std::uint64_t version() const { return _version; }

    // Memory textures by name, as RenderTexture keeps render textures.
    static std::shared_ptr<Texture2D> Create(std::string name, int width, int height);
    static std::shared_ptr<Texture2D> Find(std::string_view name);

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
};

} // namespace engine
