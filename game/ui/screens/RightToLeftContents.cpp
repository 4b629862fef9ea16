/*
 * Mirrors a rectangle's contents whenever the reading direction differs from how they now stand.
 * Enabling subscribes Refresh to language changes and runs it at once, which catches a change made
 * while the component was disabled. Refresh compares the language with _mirrored and calls Flip
 * only on a difference, because Flip is a toggle and one extra call would undo the layout.
 */
#include "game/ui/screens/RightToLeftContents.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RightToLeftMirror.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Swaps fill origins 0 and 1, the two ends of a horizontal fill; images with another type or fill
// method are left alone.
void FlipFill(engine::GameObject& object) {
    auto* image = object.GetComponent<engine::Image>();
    if (image && image->type() == engine::ImageType::Filled &&
        image->fillMethod() == engine::FillMethod::Horizontal) {
        image->SetFillOrigin(image->fillOrigin() == 0 ? 1 : 0);
    }
}

} // namespace

void RightToLeftContents::OnEnable() {
    engine::Localization::languageChanged().Remove(this, &RightToLeftContents::Refresh);
    engine::Localization::languageChanged().Add(this, &RightToLeftContents::Refresh);
    Refresh();
}

void RightToLeftContents::OnDisable() {
    engine::Localization::languageChanged().Remove(this, &RightToLeftContents::Refresh);
}

void RightToLeftContents::OnDestroy() {
    engine::Localization::languageChanged().Remove(this, &RightToLeftContents::Refresh);
}

void RightToLeftContents::Refresh() {
    if (engine::Localization::IsRightToLeft() != _mirrored) {
        Flip();
        _mirrored = !_mirrored;
    }
}

// Reflecting twice gives the designer's layout back exactly. A row laid out by a layout group
// is turned round by its order instead, since the group places its children itself.
void RightToLeftContents::Flip() {
    FlipFill(gameObject());
    if (GetComponent<engine::HorizontalLayoutGroup>()) {
        const std::size_t count = transform().childCount();
        // Moves the last child to place i each time: A B C becomes C A B, then C B A. Writing the
        // test as i + 1 < count keeps an empty row from wrapping the unsigned count below zero.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            transform().GetChild(count - 1)->SetSiblingIndex(i);
        }
        return;
    }
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        engine::GameObject& child = transform().GetChild(i)->gameObject();
        if (auto* rect = child.GetComponent<engine::RectTransform>()) {
            const glm::vec2 low = rect->anchorMin();
            const glm::vec2 high = rect->anchorMax();
            // The two anchors trade roles so that the minimum stays at or below the maximum: x
            // from 0 to 0.25 becomes 0.75 to 1.
            rect->SetAnchors({1.0f - high.x, low.y}, {1.0f - low.x, high.y});
            rect->SetPivot({1.0f - rect->pivot().x, rect->pivot().y});
            const glm::vec3 at = rect->anchoredPosition3D();
            // The offset is measured from the anchors, which are now reflected, so only its sign
            // changes: 20 in from the left becomes 20 in from the right.
            rect->SetAnchoredPosition3D({-at.x, at.y, at.z});
        }
        if (auto* text = child.GetComponent<engine::Text>()) {
            text->SetAlignment(engine::MirroredAnchor(text->settings().alignment));
        }
        FlipFill(child);
    }
}

} // namespace game
