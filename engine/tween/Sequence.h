#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of tweens and callbacks played as one tween: Append puts a tween after everything
// so far, Join starts it with the last thing added (tween, interval or callback), Insert places
// it at a time; intervals add
// waiting time and callbacks run when the timeline passes their time (also backwards, in a yoyo
// pass). A tween put into a sequence leaves the runner and plays only as part of it; each
// captures its start values when the timeline first reaches it. Tweens inside a sequence play
// their own delay and a bounded number of loops (an endless one plays once there).
//
// Build a sequence before it first plays: what is added afterwards is ignored with a warning.
// Its ease shapes the timeline (linear by default).
class Sequence : public Tween {
public:
    Sequence();

    Sequence& Append(const std::shared_ptr<Tween>& tween);
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    Sequence& Insert(float atTime, const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds); // moves everything later
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    std::size_t entryCount() const { return _entries.size(); }

protected:
    void Render(float from, float to, bool rewinding) override;
    void OnKilled() override;

private:
    struct Entry {
        float start = 0.0f;
        std::shared_ptr<Tween> tween; // or null for a callback
        std::function<void()> callback;
        float end() const;
    };
    bool CanAdd(const char* what) const;
    void Add(float start, const std::shared_ptr<Tween>& tween);

    std::vector<Entry> _entries;
    float _lastStart = 0.0f; // where the last tween, interval or callback added begins, for Join
};

} // namespace engine
