#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <span>
#include <string>

#include <glm/vec4.hpp>

namespace engine {

// How an image covers its rectangle: stretched whole, in nine slices whose borders keep their
// size, or only a filled part of it.
enum class ImageType { Simple, Sliced, Filled };
std::span<const EnumEntry> EnumNames(ImageType);

// Which part a filled image shows: a band from one side, or a sweep about its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const EnumEntry> EnumNames(FillMethod);

// The built-in vector shapes and icons; None draws the sprite (or plain colour) as a rectangle.
enum class ImageShape {
    None,
    RoundedRect,
    Circle,
    Ring,
    Triangle,
    Arrow,
    Check,
    Cross,
    Plus,
    Minus,
    Play,
    Pause,
    Star,
    Heart,
    Crosshair, // a ring with four ticks and a dot: aiming, shooting
    Shield,    // a pointed shield: defending
    Sword,     // an upright sword: striking, breaking
    Bolt,      // a lightning bolt: charge, power
};
std::span<const EnumEntry> EnumNames(ImageShape);

// A coloured rectangle, a picture of content ("Sprites/Flags/English"), or a vector shape.
class Image : public Graphic {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    ImageShape shape() const { return _shape; }
    void SetShape(ImageShape s) { _shape = s; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to [0, 1]
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    float cornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }
    float thickness() const { return _thickness; }
    void SetThickness(float t) { _thickness = t; }
    // Sliced borders in canvas units (left, bottom, right, top) and in texture fractions.
    void SetSliceBorder(glm::vec4 units, glm::vec4 uv) {
        _sliceBorder = units;
        _sliceUvBorder = uv;
    }
    // The least alpha (0..1) a point must have to take the pointer; 0 leaves the whole
    // rectangle taking it. Vector shapes answer from their outline (alpha 1 inside, 0 outside),
    // pictures from their pixels at that point; a filled image only where it is filled.
    float alphaHitTestMinimumThreshold() const { return _alphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { _alphaHitThreshold = threshold; }
    // The alpha of the image at a point of its rectangle's space: 0 where it draws nothing,
    // the picture's alpha there for a sprite, else 1 (colours and fading not counted).
    float AlphaAt(glm::vec2 local) const;

    void PopulateMesh(UiMesh& mesh) const override;
    UiTextureKind textureKind() const override;
    std::string textureName() const override { return _sprite; }
    bool HitsLocalPoint(glm::vec2 local) const override;
    void Reflect(Reflector& r) override;

private:
    void PopulateShape(UiMesh& mesh, const UiRect& r) const;

    std::string _sprite;
    ImageType _type = ImageType::Simple;
    ImageShape _shape = ImageShape::None;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    float _cornerRadius = 10.0f;
    float _thickness = 8.0f; // rings and line icons
    glm::vec4 _sliceBorder{0.0f};
    glm::vec4 _sliceUvBorder{0.0f};
    float _alphaHitThreshold = 0.0f;
};

// A texture or render texture by name, with the part of it shown.
class RawImage : public Graphic {
public:
    const std::string& texture() const { return _texture; }
    void SetTexture(std::string name) { _texture = std::move(name); }
    glm::vec4 uvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 r) { _uvRect = r; }

    void PopulateMesh(UiMesh& mesh) const override;
    UiTextureKind textureKind() const override { return UiTextureKind::Texture; }
    std::string textureName() const override { return _texture; }
    void Reflect(Reflector& r) override;

private:
    std::string _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height
};

} // namespace engine
