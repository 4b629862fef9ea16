#pragma once

#include "engine/core/Component.h"

namespace engine {

// The parts of the tree the hit-test order keeps (canvas groups, masks, raycasters): their
// coming and going tells the interface to make its order again.
class UiTreePart : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Fades and gates a whole subtree: its alpha multiplies every graphic below, `interactable`
// false makes the controls below refuse input, and `blocksRaycasts` false lets the pointer pass
// through to what lies behind. Groups multiply down the tree unless `ignoreParentGroups`.
class CanvasGroup : public UiTreePart {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    // What the groups above and on an object add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const GameObject& object);

    void Reflect(Reflector& r) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Clips what is drawn below it to its rectangle, and stops the pointer outside it.
class RectMask : public UiTreePart {};

// The switch that lets the pointer reach the graphics below it: the nearest one up the tree
// decides (a tree without any takes the pointer). Windows turn theirs off while hidden.
class Raycaster : public UiTreePart {};

} // namespace engine
