#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: a colour, a mesh in its rectangle, and whether the pointer can
// hit it. Selectables tint it through `tint`, which multiplies the designer colour, so that
// the colour the designer chose comes back when the tint ends.
class Graphic : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    const Color& tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    RectTransform& rectTransform() const;

    // The graphic's triangles in its rectangle's space.
    virtual void PopulateMesh(UiMesh& mesh) const;
    // What the triangles sample.
    virtual UiTextureKind textureKind() const { return UiTextureKind::None; }
    virtual std::string textureName() const { return {}; }
    virtual const GlyphAtlas* atlas() const { return nullptr; }
    virtual bool additive() const { return false; }
    // Whether the texture only masks the vertex colour (gives its alpha).
    virtual bool textureIsMask() const { return false; }
    // Whether a point of its rectangle's space hits it (its rectangle by default).
    virtual bool HitsLocalPoint(glm::vec2 local) const;
    // The size it asks layout for; negative components when it has no wish.
    virtual glm::vec2 preferredSize() const { return {-1.0f, -1.0f}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    mutable Ref<RectTransform> _rect; // its object's, once looked up
};

} // namespace engine
