#pragma once

#include "engine/assets/Picture.h"
#include "engine/core/Color.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A recipe that names something wrong, with the file, line and picture:
// "Icons.picture:12: Play: circle needs 3 numbers (CX CY R), got 2".
class PictureRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pictures described as text: the game's icons, panels and map pictures are drawn from these at
// build time (tools/pictures), so that content holds no art files and every picture keeps the
// game's palette and one stroke width. Lines are "word values..."; a "#" on its own or at the
// start of a line begins a comment. One file
// holds a set of pictures that go to one folder of the assets:
//
//   folder Sprites/Icons   where the file's pictures go under the assets (once, first)
//   grid 48 48             design units of a picture: x to the right, y down from the top left
//   pixels 144 144         the size of the picture written
//   width 4                the stroke width of the outlines that follow, in design units
//   soft 0                 extra edge softness in design units (0: a one-pixel smooth edge)
//   color palette:UiText   "#RRGGBB", "#RRGGBBAA" or a palette name; a flat paint
//   alpha 0.5              multiplies the paint's alpha (a new paint starts at 1)
//   gradient A B X1 Y1 X2 Y2   paint from colour A at (X1, Y1) to colour B at (X2, Y2)
//   radial A B CX CY R     paint from colour A at the centre to colour B at radius R
//   smooth on              lines and dots that follow run on a smooth curve through their
//                          points instead of straight from one to the next ("off" again)
//   erase                  the shapes that follow cut out what is under them
//   picture Name           starts a picture; it begins with the settings given before the
//                          file's first picture, and what it changes stays its own
//
// Shapes, painted in order, each over what is there:
//
//   circle CX CY R         ellipse CX CY RX RY      rect X Y W H [RADIUS]
//   polygon X Y X Y X Y... (three corners or more, any simple outline)
//   hills X Y X Y...       the ground under a smooth curve through the points (left to
//                          right), down to the bottom edge
//   line X Y X Y...        an outline through the points, with round ends and joins
//   ring CX CY R           a circle's outline      frame X Y W H [RADIUS]   a rectangle's
//   arc CX CY R FROM TO    part of a circle's outline, FROM to TO in degrees, 0 to the right
//                          and growing clockwise as seen (y grows down), round ends
//   dots SPACING X Y X Y...   round dots as wide as the stroke, SPACING apart along the
//                          points (a dotted trail)
//
// Edges are anti-aliased from each shape's distance field, so a picture stays smooth at any
// size the interface scales it to; the colour of see-through pixels is taken from the nearest
// painted ones, so that filtering never darkens an icon's rim.
struct PictureRecipe {
    enum class ShapeKind { Circle, Ellipse, Rect, Polygon, Hills, Line, Ring, Frame, Arc, Dots };
    enum class PaintKind { Flat, Linear, Radial, Erase };

    struct Paint {
        PaintKind kind = PaintKind::Flat;
        Color from = Color::White(); // the flat colour, or the gradient's start
        Color to = Color::White();
        glm::vec2 start{0.0f}; // linear: from here to `end`; radial: the centre
        glm::vec2 end{0.0f};
        float radius = 1.0f;
        float alpha = 1.0f;
    };
    struct Shape {
        ShapeKind kind = ShapeKind::Circle;
        std::vector<float> numbers;    // the shape's numbers as written
        std::vector<glm::vec2> points; // polygon, hills and line corners; the dots' centres
        float width = 4.0f;            // outlines
        float soft = 0.0f;
        Paint paint;
        int line = 0; // where the recipe wrote it
    };
    struct Entry {
        std::string name;
        glm::vec2 grid{48.0f, 48.0f};
        int width = 144; // pixels
        int height = 144;
        std::vector<Shape> shapes;
        int line = 0;
    };

    std::string folder; // "Sprites/Icons"
    std::vector<Entry> pictures;

    // Looks a palette name up; nullopt when the palette has no such colour.
    using PaletteLookup = std::function<std::optional<Color>(std::string_view name)>;

    // Throws PictureRecipeError naming the file, the line and the picture.
    static PictureRecipe Parse(std::string_view text, const std::string& file,
                               const PaletteLookup& palette);
    // The picture's pixels, rows bottom to top as every Picture keeps them.
    static Picture Draw(const Entry& entry);
};

} // namespace engine
