#pragma once

#include <vector>

namespace game {

// Which of the single finish's `count` targets (children of its targets' parent, in order) a
// shot of accuracy `value` (-1..1, 0 dead centre) brings down, in the order they are shot:
// (1 - |value|) x count of them, rounded half to even, taken alternately from the two ends of
// the row, the back first for a value of 0 or more and the front first for a negative one. A
// centred shot takes them all, one at the end of the swing none; a value outside -1..1 counts as
// the end it lies past, and one that is no number takes none.
std::vector<int> PickFinishTargets(float value, int count);

} // namespace game
