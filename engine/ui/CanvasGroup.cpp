/*
 * Works out the combined effect of canvas groups on an object by walking up its parents on each
 * call, with nothing cached, and reports tree parts that come or go to UiSystem.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) {
            // A disabled group is skipped whole, so its _ignoreParentGroups does not stop the walk
            // either.
            continue;
        }
        // Alphas of 0.5 and 0.5 give 0.25, while a single false flag settles the result.
        effect.alpha *= group->_alpha;
        effect.interactable = effect.interactable && group->_interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->_blocksRaycasts;
        // Tested after the group's own values are applied, so only those above it are ignored.
        if (group->_ignoreParentGroups) {
            break;
        }
    }
    return effect;
}

void UiTreePart::OnEnable() {
    UiSystem::TreeChanged(*this);
}
void UiTreePart::OnDisable() {
    UiSystem::TreeChanged(*this);
}
void UiTreePart::OnDestroy() {
    UiSystem::TreeChanged(*this);
}

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", _alpha);
    r.Field("interactable", _interactable);
    r.Field("blocksRaycasts", _blocksRaycasts);
    r.Field("ignoreParentGroups", _ignoreParentGroups);
}

} // namespace engine
