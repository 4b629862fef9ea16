#pragma once

#include "engine/core/Component.h"
#include "engine/text/TextSettings.h"

namespace engine {

// The alignment read right to left: left and right swapped, the centre kept.
TextAnchor MirroredAnchor(TextAnchor anchor);

// Mirrors a piece of the interface while the language reads right to left: its rectangle's
// anchors, pivot and horizontal position turn about the parent's vertical middle (a close
// button at the top right goes to the top left, a row's label to the right of its switch), a
// text on its object swaps left and right alignment, and with `flipPicture` the picture itself
// is turned (a switch whose knob stands at the "on" end). It follows every language change.
// Mirroring is its own inverse, so a change back undoes it exactly.
class RightToLeftMirror : public Component {
public:
    bool flipPicture = false;

    bool mirrored() const { return _mirrored; }
    // Mirrors or restores to match the current language.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Mirror();

    bool _mirrored = false;
};

} // namespace engine
