#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A band of light that sweeps across the graphic on its object, drawn added over it and cut
// to that graphic's shape: the band's triangles are the graphic's own triangles clipped to the
// band (a rounded button keeps its corners, a filled bar only its filled part), and a picture
// or a text masks the band with its alpha, so a round icon or the letters alone shine. A sweep
// takes 1 / `speed` seconds (unscaled time); after each one the band waits `pause` seconds, and
// goes on sweeping while it plays and `loop` is on. `width` is the band's width as a share of the
// rectangle's, `angle` its slant in degrees.
class Shine : public Graphic {
public:
    Shine();

    float speed = 1.0f;
    float width = 0.25f;
    float pause = 1.0f;
    float angle = 20.0f;
    bool loop = true;
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    // How far the current sweep has gone (0..1), and whether it is waiting between sweeps.
    float progress() const { return _progress; }
    bool pausing() const { return _pauseLeft > 0.0f; }
    // Moves the sweep on by `deltaTime` seconds (the frame does this with unscaled time).
    void Advance(float deltaTime);

    // The graphic it sweeps: the first other graphic on its object, or null (its rectangle).
    const Graphic* target() const;

    void PopulateMesh(UiMesh& mesh) const override;
    bool additive() const override { return true; }
    UiTextureKind textureKind() const override;
    std::string textureName() const override;
    const GlyphAtlas* atlas() const override;
    bool textureIsMask() const override { return textureKind() != UiTextureKind::None; }
    void Awake() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    bool _playing = false;
    float _progress = 0.0f;
    float _pauseLeft = 0.0f;
};

} // namespace engine
