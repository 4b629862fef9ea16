#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

// One animated value of a clip: which object (a path below the animator's object, "" or "."
// for that object itself), which part of it, and the curve over the clip's seconds.
//   component "Transform": property localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z
//   component "GameObject": property "active" (on while the curve is above 0.5)
//   component "Material": property "_Color.a" (a colour channel r|g|b|a) or "_Glow" (a float)
//       of the first renderer on the object; the renderer gets its own copy of the material
//   any other registered component type: "enabled", or a reflected field by name, with a
//       channel (.x|.y|.z|.w, .r|.g|.b|.a) for vectors and colours; bools are on above 0.5
//       and ints are rounded
struct ClipCurve {
    std::string path;
    std::string component = "Transform";
    std::string property;
    AnimationCurve curve;

    void Reflect(Reflector& reflector);
};

// A moment of a clip at which a named handler is called on the receivers of the animator's
// object, with optional arguments, once per pass of the clip over that time.
struct AnimationEvent {
    float time = 0.0f;    // seconds into the clip, 0 to the clip's length
    std::string function; // the handler's name, "Hit"
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    void Reflect(Reflector& reflector);
};

// Keyframed curves on the parts of an object tree and the events along them: a figure's walk, a
// window's "show", a pulsing glow. Designer data ({"$type": "AnimationClip", ...}).
class AnimationClip : public DataAsset {
public:
    float length = 1.0f; // seconds; the longest curve's last key when left at 0
    bool loop = false;   // a looping clip wraps; otherwise it holds its last pose
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events; // kept sorted by time once loaded

    void Reflect(Reflector& reflector) override;
};

} // namespace engine
