#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

#include <string>

namespace game {

// A short flash of the interface's vector shapes, played where a control was chosen: the poof
// at the chosen item and the glow behind the slider's handle or the hold button. Its parts
// (ShapeBurstPart, anywhere below it) grow, travel and fade from where they rest; the whole
// burst lasts as long as its longest part and then hides. Like a particle effect it is made
// once, stopped, and played again each time: Play starts it afresh from the beginning.
//
// It runs on unscaled time: the interface answers the finger at the same pace whatever the
// game's slow motion does.
class ShapeBurst : public engine::Component {
public:
    // The burst of the template made under `parent` and stopped, or null (no template or parent,
    // or a template without a ShapeBurst, which is an error line naming `owner` and the path).
    static ShapeBurst* Make(const engine::AssetRef<engine::Template>& source,
                            engine::GameObject* parent, const std::string& owner);

    // Shows the burst and starts every part from its beginning.
    void Play();
    // Hides the burst at once.
    void Stop();
    bool isPlaying() const { return _playing; }
    float elapsed() const { return _elapsed; } // seconds since the last Play

    void Update() override;

private:
    // Puts every part at its look `seconds` into the burst; false once all have ended.
    bool Pose(float seconds);

    bool _playing = false;
    float _elapsed = 0.0f;
};

} // namespace game
