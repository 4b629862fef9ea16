#include "engine/ui/Graphic.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rect = _rect.get();
    if (!rect || &rect->gameObject() != &gameObject()) { // a copy's was its original's
        rect = &RectOf(gameObject());
        _rect = rect;
    }
    return *rect;
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    const UiRect r = rectTransform().rect();
    mesh.AddQuad(r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f});
}

bool Graphic::HitsLocalPoint(glm::vec2 local) const {
    return rectTransform().rect().Contains(local);
}

void Graphic::Awake() {
    RectOf(gameObject());
}

// A graphic that comes or goes changes the hit-test order, and what its object asks of layout.
void Graphic::OnEnable() {
    rectTransform().MarkLayoutDirty();
    UiSystem::TreeChanged(*this);
}

void Graphic::OnDisable() {
    rectTransform().MarkLayoutDirty();
    UiSystem::TreeChanged(*this);
}

void Graphic::OnDestroy() {
    UiSystem::TreeChanged(*this);
}

void Graphic::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("raycastTarget", _raycastTarget);
}

} // namespace engine
