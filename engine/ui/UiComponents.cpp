/*
 * Binds interface component types to the strings they are registered under, in one function of
 * plain calls. Nothing is kept here: each call passes one type and its string on to
 * RegisterComponent, and the calls don't use each other's results.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RightToLeftMirror.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The string is what a lookup by name has to match, and it is independent of the C++ identifier:
// renaming a class leaves the registered name alone, while editing a string changes it. A new
// component needs a call of its own here, along with the include that declares its type.
void RegisterUiComponents() {
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<RectMask>("RectMask");
    RegisterComponent<Raycaster>("Raycaster");
    RegisterComponent<Image>("Image");
    RegisterComponent<RawImage>("RawImage");
    RegisterComponent<Text>("Text");
    RegisterComponent<LocalizedText>("LocalizedText");
    RegisterComponent<Button>("Button");
    RegisterComponent<Toggle>("Toggle");
    RegisterComponent<ToggleGroup>("ToggleGroup");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Scrollbar>("Scrollbar");
    RegisterComponent<ScrollView>("ScrollView");
    RegisterComponent<Dropdown>("Dropdown");
    RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    RegisterComponent<LayoutElement>("LayoutElement");
    RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
    RegisterComponent<EventTrigger>("EventTrigger");
    RegisterComponent<Shine>("Shine");
    RegisterComponent<RightToLeftMirror>("RightToLeftMirror");
}

} // namespace engine
