#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialDescription.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The base of everything that draws in the world: its materials, one per slot (a mesh's
// sub-mesh i uses slot i), its shadow switches and its world bounds. A disabled renderer, or
// one on an object inactive in the hierarchy, is not drawn.
//
// Materials are shared between renderers until code asks for materials(): then this renderer
// gets its own copies, which it alone changes (a hit flash or a scrolling texture on one model
// must not repaint every model that uses the same material).
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    // The materials as assigned, shared with other renderers.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> shared);
    std::shared_ptr<Material> sharedMaterial() const;           // slot 0, or null
    void SetSharedMaterial(std::shared_ptr<Material> material); // slot 0
    // This renderer's own copies, made on first call (and for materials assigned afterwards).
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material(); // own copy of slot 0, or null
    std::size_t materialCount() const { return _materials.size(); }

    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
    // Drawn this frame: enabled and active in the hierarchy.
    bool isVisible() const { return isActiveAndEnabled(); }

    // The world-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

    void Awake() override;
    void OnEnable() override;  // joins the world's ComponentRegistry<Renderer>
    void OnDisable() override; // leaves it
    // Designer fields: the shadow switches and either the first material's shader and colour or
    // a list of materials, one per slot.
    void Reflect(Reflector& reflector) override;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _owned; // per slot: the material is this renderer's own copy
    bool _instancing = false; // materials() was called: new slots get copies too
    bool _castShadows = true;
    bool _receiveShadows = true;
    // Designer description of the first material, made at Awake when code has set none.
    std::string _shader = "Standard";
    Color _color = Color::White();
    // Designer description of every slot; when given it takes the place of _shader and _color.
    std::vector<MaterialDescription> _materialSlots;
};

} // namespace engine
