#pragma once

#include "engine/core/Reflect.h"

#include <string>
#include <string_view>

namespace engine {

class Component;

// The kinds of reflected field a clip can drive.
enum class AnimatedFieldKind { None, Float, Double, Int, Bool, Vec2, Vec3, Vec4, Quat, Color };

// Reads or writes one channel of one reflected field of a component through the component's
// own Reflect, so that a field reflected through a setter is changed as loading changes it.
// Writing this way, rather than through a pointer kept from an earlier visit, stays safe for
// fields that Reflect exposes as temporaries.
class FieldAccess {
public:
    // The kind of the named field, or None with `why` set when there is no such field or it is
    // of a kind a curve cannot drive (a string, a list, a record, a reference).
    static AnimatedFieldKind Probe(Component& component, std::string_view field, std::string& why);
    // The value of channel `axis` (0 for plain numbers; x, y, z, w or r, g, b, a) as a float.
    static float Read(Component& component, std::string_view field, int axis);
    // Sets channel `axis` to value (bools: on above 0.5; ints: rounded half to even).
    static void Write(Component& component, std::string_view field, int axis, float value);
    // How many channels a kind has (1 for plain numbers).
    static int ChannelCount(AnimatedFieldKind kind);
};

} // namespace engine
