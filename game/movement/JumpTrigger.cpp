#include "game/movement/JumpTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/movement/JumpArc.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/PlayerMovement.h"
#include "game/util/Log.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

// The arc of a live trigger. It keeps the last points it read, so that a jump whose trigger or
// marker is destroyed in flight lands where the arc last ended instead of at the origin.
class TriggerArc : public JumpCurve {
public:
    explicit TriggerArc(const JumpTrigger& trigger) : _trigger(&trigger) { Read(); }

    glm::vec3 GetPoint(float t) const override {
        Read();
        return _arc.Point(t);
    }
    float GetDistance() const override {
        Read();
        return _arc.Length();
    }

private:
    void Read() const {
        const JumpTrigger* trigger = _trigger.get();
        if (!trigger) {
            return;
        }
        _arc.takeOff = trigger->transform().position();
        _arc.height = trigger->height();
        if (const engine::Transform* end = trigger->end()) {
            _arc.landing = end->position();
        }
    }

    engine::Ref<const JumpTrigger> _trigger;
    mutable JumpArc _arc;
};

} // namespace

void JumpTrigger::Reflect(engine::Reflector& r) {
    r.Field("end", _end);
    r.Field("height", _height);
}

glm::vec3 JumpTrigger::GetPoint(float t) const {
    return TriggerArc(*this).GetPoint(t);
}

float JumpTrigger::GetDistance() const {
    const float distance = TriggerArc(*this).GetDistance();
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(distance));
    Log::Debug(std::string("Jump Distance ") + text);
    return distance;
}

std::shared_ptr<const JumpCurve> JumpTrigger::Curve() const {
    return std::make_shared<TriggerArc>(*this);
}

// A trigger without its landing marker would throw the unit at the world's origin: it is
// reported and throws nobody.
void JumpTrigger::OnTriggerEnter(engine::Collider& other) {
    auto* movement = other.gameObject().GetComponent<PlayerMovement>();
    if (!movement) {
        return;
    }
    if (!_end) {
        Log::Error("Jump trigger \"" + gameObject().name() +
                   "\" has no landing marker (\"end\"): nobody is thrown");
        return;
    }
    GetDistance();
    movement->Jump(Curve());
}

} // namespace game
