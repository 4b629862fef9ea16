#pragma once

#include "game/autoplay/BattleEyes.h"
#include "game/autoplay/BattleSense.h"
#include "game/autoplay/ScreenPlayer.h"

#include <glm/vec2.hpp>

namespace game {

// Plays the behaviour slider during a level: while the slider is on screen it reads the fight
// (BattleEyes), picks the behaviour (BattleSense) and, when that is not the active one, either
// taps the behaviour's icon or slides the handle to it. It taps for the first choice (the
// handle shows only after it) and to defend, which cannot wait; it slides the handle back to
// shooting, as a thumb resting on the handle would. It knows an item by the kind it stands for,
// as a player knows it by its icon, and the active one by its bright icon.
class SliderPlayer : public ScreenPlayer {
public:
    static constexpr int SLIDE_FRAMES = 5; // from landing on the handle to reaching the item

    explicit SliderPlayer(BattleSense sense = {}) : _sense(sense) {}

    std::string name() const override { return "behaviour slider"; }
    bool Play(engine::World& world, std::uint64_t frame, BotHands& hands) override;

    int slides() const { return _slides; } // handle drags begun

private:
    // Carries on a slide that is under way; false when none is.
    bool Slide(std::uint64_t frame, BotHands& hands);

    BattleSense _sense;
    BattleEyes _eyes;
    struct Drag {
        bool on = false;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        int step = 0;
    } _drag;
    int _slides = 0;
};

} // namespace game
