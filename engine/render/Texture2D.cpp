/*
 * Stores RGBA images at four bytes per pixel and finds them by name. Resize reallocates the pixels
 * and calls Apply itself, whereas SetPixel changes bytes without calling it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// Entries are weak, so a texture stays findable only while someone holds the pointer Create
// returned.
std::map<std::string, std::weak_ptr<Texture2D>, std::less<>>& Named() {
    static std::map<std::string, std::weak_ptr<Texture2D>, std::less<>> named;
    return named;
}
} // namespace

Texture2D::Texture2D(std::string name, int width, int height)
    : _name(std::move(name)), _width(0), _height(0) {
    Resize(width, height);
}

void Texture2D::Resize(int width, int height) {
    _width = std::clamp(width, 1, 8192);
    _height = std::clamp(height, 1, 8192);
    // Old pixels are discarded, even at an unchanged size, and the image becomes opaque white.
    _pixels.assign(std::size_t(_width) * std::size_t(_height) * 4, 255);
    Apply();
}

void Texture2D::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // Rows follow one another: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* p = &_pixels[(std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

std::shared_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height) {
    auto texture = std::make_shared<Texture2D>(name, width, height);
    // A reused name now leads to the new texture; the older one lives on for its holders.
    Named()[std::move(name)] = texture;
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Find(std::string_view name) {
    const auto found = Named().find(name);
    return found == Named().end() ? nullptr : found->second.lock();
}

} // namespace engine
