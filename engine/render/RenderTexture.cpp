#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// Weak: a render texture lives as long as a camera or a material holds it.
std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>>& Named() {
    static std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>> named;
    return named;
}
} // namespace

RenderTexture::RenderTexture(std::string name, int width, int height)
    : _name(std::move(name)), _width(std::clamp(width, 1, 8192)),
      _height(std::clamp(height, 1, 8192)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(std::string name, int width, int height) {
    auto texture = std::make_shared<RenderTexture>(name, width, height);
    Named()[std::move(name)] = texture;
    return texture;
}

std::shared_ptr<RenderTexture> RenderTexture::Find(std::string_view name) {
    const auto found = Named().find(name);
    return found == Named().end() ? nullptr : found->second.lock();
}

} // namespace engine
