/*
 * Turns linear progress into eased progress, without keeping any state. Evaluate settles both
 * ends, then picks a base "in" curve and calls it directly or through Out or InOut, which derive
 * the other forms by reflection. Bounce is written the other way round: its "out" form is spelled
 * out and its "in" form derived.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<EnumEntry, 22> EASE_NAMES{{
    {"Linear", 0},      {"InSine", 1},       {"OutSine", 2},       {"InOutSine", 3},
    {"InQuad", 4},      {"OutQuad", 5},      {"InOutQuad", 6},     {"InCubic", 7},
    {"OutCubic", 8},    {"InOutCubic", 9},   {"InQuart", 10},      {"OutQuart", 11},
    {"InOutQuart", 12}, {"InBack", 13},      {"OutBack", 14},      {"InOutBack", 15},
    {"InElastic", 16},  {"OutElastic", 17},  {"InOutElastic", 18}, {"InBounce", 19},
    {"OutBounce", 20},  {"InOutBounce", 21},
}};

constexpr float PI = 3.14159265358979323846f;
constexpr float BACK_OVERSHOOT = 1.70158f; // about 10 % past the end at its farthest
constexpr float ELASTIC_PERIOD = 0.3f;     // of the whole tween

// Four parabolas of one steepness, each shifted to its own low point and raised to meet its
// neighbour at 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, the second 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) {
        return N * t * t;
    }
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// A sine whose swing doubles with every tenth of progress. The ends are returned outright because
// the formula gives about -0.0005, not 0, at t = 0.
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // A quarter period of shift puts the sine at -1 when t = 1, so the negated product arrives at
    // exactly the end value, 1.
    const float s = ELASTIC_PERIOD / 4.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) *
           std::sin((t - 1.0f - s) * (2.0f * PI) / ELASTIC_PERIOD);
}

// The "out" form mirrors the "in" form; "in-out" runs the "in" form over the first half and the
// "out" form over the second.
template <class F> float Out(F in, float t) {
    return 1.0f - in(1.0f - t);
}
// The halves meet at 0.5 because in(1) is 1. With the quadratic curve, t = 0.75 gives 1 - 0.5 *
// 0.5 * 0.5 = 0.875.
template <class F> float InOut(F in, float t) {
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

} // namespace

std::span<const EnumEntry> EnumNames(Ease) {
    return EASE_NAMES;
}

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    const auto sine = [](float x) { return 1.0f - std::cos(x * PI * 0.5f); };
    const auto quad = [](float x) { return x * x; };
    const auto cubic = [](float x) { return x * x * x; };
    const auto quart = [](float x) { return x * x * x * x; };
    // Negative while x is below 1.70158 / 2.70158, about 0.63: this is the pull back before the
    // move.
    const auto back = [](float x) {
        return x * x * ((BACK_OVERSHOOT + 1.0f) * x - BACK_OVERSHOOT);
    };
    const auto elastic = [](float x) { return InElastic(x); };
    const auto bounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return sine(t);
    case Ease::OutSine:
        return Out(sine, t);
    case Ease::InOutSine:
        return InOut(sine, t);
    case Ease::InQuad:
        return quad(t);
    case Ease::OutQuad:
        return Out(quad, t);
    case Ease::InOutQuad:
        return InOut(quad, t);
    case Ease::InCubic:
        return cubic(t);
    case Ease::OutCubic:
        return Out(cubic, t);
    case Ease::InOutCubic:
        return InOut(cubic, t);
    case Ease::InQuart:
        return quart(t);
    case Ease::OutQuart:
        return Out(quart, t);
    case Ease::InOutQuart:
        return InOut(quart, t);
    case Ease::InBack:
        return back(t);
    case Ease::OutBack:
        return Out(back, t);
    case Ease::InOutBack:
        return InOut(back, t);
    case Ease::InElastic:
        return elastic(t);
    case Ease::OutElastic:
        return Out(elastic, t);
    case Ease::InOutElastic:
        return InOut(elastic, t);
    case Ease::InBounce:
        return bounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(bounce, t);
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to Ease; it
    // plays as linear.
    return t;
}

} // namespace engine
