#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace game {

// One shape of a ShapeBurst: after `delay` seconds it grows from fromScale to toScale, moves by
// `travel` (canvas units from where it rests) and fades from fromAlpha to toAlpha of its
// designer colour over `duration`, quick at first and settling (an ease out). Before its start
// and after its end it is not drawn.
class ShapeBurstPart : public engine::Component {
public:
    float fromScale = 0.6f;
    float toScale = 1.4f;
    glm::vec2 travel{0.0f};
    float fromAlpha = 1.0f;
    float toAlpha = 0.0f;
    float delay = 0.0f;
    float duration = 0.3f;

    // The part `seconds` into its burst; false once it has ended (it is then hidden).
    bool Pose(float seconds);
    // Seconds from the burst's start to this part's end.
    float end() const { return delay + duration; }

    void Reflect(engine::Reflector& r) override;

private:
    void Show(float scale, glm::vec2 offset, float alpha);

    // Where the template rests it and its designer colour's alpha, read at its first pose.
    glm::vec2 _rest{0.0f};
    float _alpha = 1.0f;
    bool _captured = false;
};

} // namespace game
