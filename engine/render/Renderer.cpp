/*
 * Manages one material per slot, shared until someone asks for private copies, and lists the
 * renderer in its world's registry while it is enabled. _materials and _owned run in parallel, so
 * a change to the length of one must be made to the other. The first materials() call sets
 * _instancing, and from then on both setters copy what they are given. A copied renderer starts
 * with that flag off.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflect.h"

namespace engine {

// The copy shares the source's materials (its own copies included) until it makes its own.
Renderer::Renderer(const Renderer& other)
    : Component(other), _materials(other._materials), _owned(other._materials.size(), false),
      _castShadows(other._castShadows), _receiveShadows(other._receiveShadows),
      _shader(other._shader), _color(other._color), _materialSlots(other._materialSlots) {}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> shared) {
    _materials = std::move(shared);
    _owned.assign(_materials.size(), false);
    // Once private copies were requested, new materials are cloned at once, so later edits to the
    // caller's material do not show on this renderer.
    if (_instancing) {
        this->materials();
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _owned.front() = false;
    }
    if (_instancing) {
        this->materials();
    }
}

// Replaces every shared slot with a copy of its own, once.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    _instancing = true;
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        // Slots already owned are skipped so that earlier edits survive repeated calls; null slots
        // stay null and unowned.
        if (!_owned[i] && _materials[i]) {
            _materials[i] = std::make_shared<Material>(*_materials[i]);
            _owned[i] = true;
        }
    }
    return _materials;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front();
}

// A renderer built from a template gets its materials from the designer fields.
void Renderer::Awake() {
    // A renderer copied from one that already has materials stops here too and goes on sharing
    // them.
    if (!_materials.empty()) {
        return;
    }
    if (_materialSlots.empty()) {
        auto made = std::make_shared<Material>(_shader);
        made->SetColor(_color);
        SetSharedMaterial(std::move(made));
        return;
    }
    std::vector<std::shared_ptr<Material>> made;
    // List order sets the slot index, and two equal entries still give two separate materials.
    for (const MaterialDescription& slot : _materialSlots) {
        made.push_back(slot.Make());
    }
    SetSharedMaterials(std::move(made));
}

void Renderer::OnEnable() {
    ComponentRegistry<Renderer>::Of(world()).Add(*this);
}

void Renderer::OnDisable() {
    if (auto* registry = ComponentRegistry<Renderer>::Find(world())) {
        registry->Remove(*this);
    }
}

void Renderer::Reflect(Reflector& r) {
    r.Field("castShadows", _castShadows);
    r.Field("receiveShadows", _receiveShadows);
    r.Field("shader", _shader);
    r.Field("color", _color);
    r.Field("materials", _materialSlots);
}

} // namespace engine
