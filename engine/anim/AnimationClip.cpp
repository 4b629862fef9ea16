/*
 * Maps clips, curves and events to named fields and, when reading, completes and checks the clip.
 * The order matters: a length of 0 is first derived from the curves, then the events are checked
 * against it and sorted by time. Failures name the curve or event by its index.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The designer fields of one curve.
void ClipCurve::Reflect(Reflector& reflector) {
    reflector.Field("path", path);
    reflector.Field("component", component);
    reflector.Field("property", property);
    reflector.Field("curve", curve);
}

// The designer fields of one event.
void AnimationEvent::Reflect(Reflector& reflector) {
    reflector.Field("time", time);
    reflector.Field("function", function);
    reflector.Field("stringParameter", stringParameter);
    reflector.Field("floatParameter", floatParameter);
    reflector.Field("intParameter", intParameter);
}

// Reads the clip and checks what a designer can get wrong: a curve with no property, an event
// without a handler name or outside the clip.
void AnimationClip::Reflect(Reflector& reflector) {
    reflector.Field("length", length);
    reflector.Field("loop", loop);
    reflector.Field("curves", curves);
    reflector.Field("events", events);
    if (!reflector.IsReading()) {
        return;
    }
    if (!std::isfinite(length) || length < 0.0f) {
        reflector.Fail("length must be 0 or more seconds");
    }
    // Takes the latest last key of the curves: ends at 0.5 and 1.2 s give 1.2. Without keys the
    // length stays 0.
    if (length == 0.0f) {
        for (const ClipCurve& curve : curves) {
            if (!curve.curve.keys().empty()) {
                length = std::max(length, curve.curve.keys().back().time);
            }
        }
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // A "GameObject" curve may leave its property out; curves of other components may not.
        if (curves[i].property.empty() && curves[i].component != "GameObject") {
            reflector.Fail("curves[" + std::to_string(i) + "] names no property");
        }
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& event = events[i];
        if (event.function.empty()) {
            reflector.Fail("events[" + std::to_string(i) + "] names no function");
        }
        // NaN needs the isfinite test, since both comparisons are false for it.
        if (!std::isfinite(event.time) || event.time < 0.0f || event.time > length) {
            reflector.Fail("events[" + std::to_string(i) + "] at " + std::to_string(event.time) +
                           " s lies outside the clip (0 to " + std::to_string(length) + " s)");
        }
    }
    // Stable, so events at the same time keep the order in which they were written.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

} // namespace engine
