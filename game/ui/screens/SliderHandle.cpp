/*
 * Shows and hides the slider's handle and draws the active behaviour's icon on its child image,
 * which is looked up on first use.
 */
#include "game/ui/screens/SliderHandle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StateIcon.h"

namespace game {

void SliderHandle::SetShowState(bool shown) {
    if (gameObject().activeSelf() != shown) {
        gameObject().SetActive(shown);
    }
}

// A failed lookup is not kept, so the next call searches again.
engine::Image* SliderHandle::image() const {
    if (!_image) {
        engine::GameObject* found = gameObject().Find(ICON);
        _image = found ? found->GetComponent<engine::Image>() : nullptr;
    }
    return _image.get();
}

void SliderHandle::SetIcon(const std::string& icon) {
    if (engine::Image* shown = image()) {
        ShowStateIcon(*shown, icon);
    }
}

} // namespace game
