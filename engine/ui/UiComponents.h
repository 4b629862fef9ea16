#pragma once

namespace engine {

// Makes the interface's components available to templates by name: "RectTransform",
// "Canvas", "CanvasGroup", "RectMask", "Raycaster", "Image", "RawImage", "Text",
// "LocalizedText", "Button", "Toggle", "ToggleGroup", "Slider", "Scrollbar", "ScrollView",
// "Dropdown", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
// "LayoutElement", "ContentSizeFitter", "EventTrigger", "Shine".
void RegisterUiComponents();

} // namespace engine
