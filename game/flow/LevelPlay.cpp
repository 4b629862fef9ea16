/*
 * Runs one level from start to outcome and logs it. Start places the agent, gives the level two
 * callbacks and then sets it playing; Update looks for the boss until one is found and, once an
 * outcome is recorded, counts down to quitting. The callbacks and the boss's death only record and
 * log, so the application is ended from Update alone.
 */
#include "game/flow/LevelPlay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/flow/InfinityLevel.h"
#include "game/util/Log.h"

#include <cstdio>

namespace game {

namespace {

// One decimal for the log: 12.34 gives "12.3".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

} // namespace

// The boss, the flags, the outcome and the timer keep their default values, so a copy starts
// unplayed.
LevelPlay::LevelPlay(const LevelPlay& other)
    : engine::Component(other), _level(other._level), _agent(other._agent),
      _quitAfterOutcome(other._quitAfterOutcome) {}

void LevelPlay::Start() {
    Level* level = _level.get();
    Unit* agent = _agent.get();
    if (!level || !agent) {
        Log::Error("Level play on \"" + name() +
                   "\": " + (level ? "no agent set in \"agent\"" : "no level set in \"level\""));
        // _started stays false, so Update does nothing from here on and this component never ends
        // the run.
        return;
    }
    agent->transform().SetPosition(level->StartPosition());
    const engine::Ref<LevelPlay> self(this); // the level may outlive this component
    level->Init(
        *agent,
        [self] {
            if (LevelPlay* play = self.get()) {
                play->Outcome("won");
            }
        },
        [self] {
            if (LevelPlay* play = self.get()) {
                play->Outcome("lost");
            }
        });
    level->Play();
    _started = true;
    Log::Info("Level play: \"" + level->gameObject().name() +
              "\" starts at z = " + Number(level->StartPosition().z));
}

// The boss is the endless level's, found at its own Start: it is heard from the first frame on.
void LevelPlay::HearBoss() {
    // _bossDown is asked as well because the reference may be empty once the dead boss is
    // destroyed; the search must not begin again then.
    if (_boss || _bossDown) {
        return;
    }
    auto* endless = dynamic_cast<InfinityLevel*>(_level.get());
    Unit* boss = endless ? endless->boss() : nullptr;
    if (boss) {
        _boss = boss;
        // Removing first keeps the handler from being registered twice on the same boss.
        boss->OnDie().Remove(this, &LevelPlay::OnBossDie);
        boss->OnDie().Add(this, &LevelPlay::OnBossDie);
    }
}

void LevelPlay::OnBossDie() {
    _bossDown = true;
    const Unit* boss = _boss.get();
    Log::Info("Boss down at z = " + (boss ? Number(boss->GetPosition().z) : std::string("?")) +
              " after " + Number(engine::Time::time()) + " s");
}

void LevelPlay::Outcome(const std::string& outcome) {
    // The first outcome stands; a later report is neither stored nor logged.
    if (!_outcome.empty()) {
        return;
    }
    _outcome = outcome;
    const Unit* agent = _agent.get();
    Log::Info(std::string(outcome == "won" ? "Victory" : "Defeat") +
              ": the agent at z = " + (agent ? Number(agent->GetPosition().z) : std::string("?")) +
              " after " + Number(engine::Time::time()) + " s");
}

void LevelPlay::Update() {
    if (!_started) {
        return;
    }
    HearBoss();
    if (_outcome.empty() || _quitAfterOutcome < 0.0f) {
        return;
    }
    _sinceOutcome += engine::Time::deltaTime();
    // With a delay of 3 s and frames of 0.5 s the sixth counted update quits; a delay of 0 quits
    // on the first. The quitRequested test keeps later frames from logging and asking again.
    if (_sinceOutcome >= _quitAfterOutcome && !engine::Application::quitRequested()) {
        Log::Info("Level play: over");
        engine::Application::Quit();
    }
}

void LevelPlay::OnDestroy() {
    // The boss may outlive this component, and its event must not call a destroyed listener.
    if (Unit* boss = _boss.get()) {
        boss->OnDie().Remove(this, &LevelPlay::OnBossDie);
    }
}

void LevelPlay::Reflect(engine::Reflector& r) {
    r.Field("level", _level);
    r.Field("agent", _agent);
    r.Field("quitAfterOutcome", _quitAfterOutcome);
}

} // namespace game
