#include "engine/ui/Graphic.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectOf(gameObject());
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

void Graphic::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("raycastTarget", _raycastTarget);
}

} // namespace engine
