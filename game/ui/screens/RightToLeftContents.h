#pragma once

#include "engine/core/Component.h"

namespace game {

// Windows are laid out left to right; this puts a rectangle's contents the other way round
// while the current language reads right to left (Arabic), and back on a change of language.
// Each child's horizontal anchors, pivot and place are reflected about the middle of this
// rectangle (a row under a horizontal layout group is put in the opposite order), side-aligned
// texts swap sides, and horizontally filled images (this object's and its children's) fill from
// the other end. Text itself is shaped right to left by the toolkit.
class RightToLeftContents : public engine::Component {
public:
    RightToLeftContents() = default;
    RightToLeftContents(const RightToLeftContents& other) : Component(other) {}

    bool isMirrored() const { return _mirrored; }
    // Lays the contents out for the current language.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Flip();

    bool _mirrored = false; // the contents stand the other way round now
};

} // namespace game
