#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0.0f) {
    SetDefaultEase(Ease::Linear);
}

float Sequence::Entry::end() const {
    if (!tween) {
        return start;
    }
    const double span = tween->span();
    return start + static_cast<float>(span == ENDLESS ? tween->delay() + tween->duration() : span);
}

bool Sequence::CanAdd(const char* what) const {
    if (isStarted() || !isActive()) {
        Log::Warning(std::string("Sequence: ") + what + " ignored: the sequence has already begun");
        return false;
    }
    return true;
}

void Sequence::Add(float start, const std::shared_ptr<Tween>& tween) {
    if (!tween || !CanAdd("adding a tween")) {
        return;
    }
    if (tween.get() == this || tween->isNested() || tween->isStarted()) {
        Log::Warning("Sequence: a tween that is playing or in a sequence cannot be added");
        return;
    }
    if (tween->loops() < 0) {
        tween->SetLoops(1, tween->loopType()); // an endless tween would never let the timeline end
    }
    tween->_nested = true;
    _entries.push_back({std::max(0.0f, start), tween, nullptr});
    SetDuration(std::max(duration(), _entries.back().end()));
    _lastStart = _entries.back().start;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Add(duration(), tween);
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Add(_lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const std::shared_ptr<Tween>& tween) {
    Add(atTime, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanAdd("an interval")) {
        _lastStart = duration();
        SetDuration(duration() + std::max(0.0f, seconds));
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (CanAdd("an interval")) {
        const float shift = std::max(0.0f, seconds);
        for (Entry& entry : _entries) {
            entry.start += shift;
        }
        _lastStart += shift;
        SetDuration(duration() + shift);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (callback && CanAdd("a callback")) {
        _entries.push_back({std::max(0.0f, atTime), nullptr, std::move(callback)});
        SetDuration(std::max(duration(), _entries.back().start));
        _lastStart = _entries.back().start;
    }
    return *this;
}

// Moves the timeline from one time to another. Going forward, the tweens are visited in the
// order they were added, so that of two tweens of one value the later one has the last word;
// going back, in reverse order, so that the earliest one restores the value it started from.
void Sequence::Render(float from, float to, bool rewinding) {
    // A timeline of no length (callbacks only) is still passed from its start to its end.
    const float length = duration();
    const float a = length > 0.0f ? from * length : from;
    const float b = length > 0.0f ? to * length : to;
    const auto visit = [&](Entry& entry) {
        if (entry.tween) {
            const float lo = std::min(a, b);
            const float hi = std::max(a, b);
            const bool overlaps = entry.start <= hi && entry.end() >= lo;
            if (overlaps && (b >= a || entry.tween->isStarted())) {
                entry.tween->GotoInternal(static_cast<double>(b - entry.start), rewinding);
            }
        } else if (!rewinding && entry.callback) {
            const bool forward = b > a && entry.start <= b &&
                                 (entry.start > a || (a == 0.0f && entry.start == 0.0f));
            const bool backward = b < a && entry.start >= b && entry.start < a;
            if (forward || backward) {
                entry.callback();
            }
        }
    };
    // Callbacks may kill the sequence; the list itself cannot change once it plays.
    if (b >= a) {
        for (std::size_t i = 0; i < _entries.size() && isActive(); ++i) {
            visit(_entries[i]);
        }
    } else {
        for (std::size_t i = _entries.size(); i-- > 0 && isActive();) {
            visit(_entries[i]);
        }
    }
}

void Sequence::OnKilled() {
    for (Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Kill(false);
        }
    }
}

} // namespace engine
