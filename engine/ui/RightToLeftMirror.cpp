/*
 * Mirrors an object's rectangle, text alignment and, if asked, picture when the reading direction
 * changes. Enabling subscribes to the language change and catches up at once through Apply. Mirror
 * flips whatever state it finds, so it must run only when _mirrored differs from the language.
 */
#include "engine/ui/RightToLeftMirror.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/locale/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

TextAnchor MirroredAnchor(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::UpperLeft:
        return TextAnchor::UpperRight;
    case TextAnchor::UpperRight:
        return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft:
        return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight:
        return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft:
        return TextAnchor::LowerRight;
    case TextAnchor::LowerRight:
        return TextAnchor::LowerLeft;
    default:
        return anchor;
    }
}

void RightToLeftMirror::Reflect(Reflector& r) {
    r.Field("flipPicture", flipPicture);
}

void RightToLeftMirror::OnEnable() {
    // Removing first keeps a second enable from subscribing twice.
    Localization::languageChanged().Remove(this, &RightToLeftMirror::Apply);
    Localization::languageChanged().Add(this, &RightToLeftMirror::Apply);
    Apply();
}

// Leaves the object mirrored as it is; the next enable catches up with a language changed
// meanwhile.
void RightToLeftMirror::OnDisable() {
    Localization::languageChanged().Remove(this, &RightToLeftMirror::Apply);
}

void RightToLeftMirror::Apply() {
    if (Localization::IsRightToLeft() != _mirrored) {
        Mirror();
        _mirrored = !_mirrored;
    }
}

void RightToLeftMirror::Mirror() {
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        const glm::vec2 low = rect->anchorMin();
        const glm::vec2 high = rect->anchorMax();
        const glm::vec3 position = rect->anchoredPosition3D();
        // The edges swap roles so that min stays below max: anchors 0.75 to 1 become 0 to 0.25. A
        // button with anchor and pivot 1 at x -10 ends with 0, 0 and 10.
        rect->SetAnchors({1.0f - high.x, low.y}, {1.0f - low.x, high.y});
        rect->SetPivot({1.0f - rect->pivot().x, rect->pivot().y});
        rect->SetAnchoredPosition3D({-position.x, position.y, position.z});
    }
    if (Text* text = GetComponent<Text>()) {
        text->SetAlignment(MirroredAnchor(text->settings().alignment));
    }
    if (flipPicture) {
        glm::vec3 scale = transform().localScale();
        scale.x = -scale.x;
        transform().SetLocalScale(scale);
    }
}

} // namespace engine
