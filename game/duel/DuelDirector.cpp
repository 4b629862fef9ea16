/*
 * Carries a duel from its start to the end of the run. Awake loads the configuration bundle, Start
 * subscribes to the agent's events and opens the play windows, and Update tells the enemies where
 * the agent stands until the finish line or the agent's death sets _finished. From then on Update
 * only counts the time until quitting. _controlType holds the scheme whose window was opened, so
 * that either ending can close that same window.
 */
#include "game/duel/DuelDirector.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfControlType.h"
#include "game/duel/SceneBundle.h"
#include "game/ui/screens/ControlWindows.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/BehaviourController.h"
#include "game/units/Health.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

namespace game {

namespace {

// One decimal for the log lines: 12.34 gives "12.3". snprintf cuts a longer text to fit the buffer
// instead of writing past it.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string HitPoints(const Health& health) {
    return Number(health.amount()) + " of " + Number(health.maxHP()) + " hit points";
}

} // namespace

// The run's state keeps its default values in a copy: it has not started, has no agent, holds no
// bundle and does not take over a scheme given through SetControlType. Its own Awake and Start set
// these up. A new designer setting has to be added to this list, or copies lose it.
DuelDirector::DuelDirector(const DuelDirector& other)
    : engine::Component(other), _agentRef(other._agentRef), _windows(other._windows),
      _finishMarker(other._finishMarker), _behaviours(other._behaviours),
      _quitAfterFinish(other._quitAfterFinish), _controlTypeName(other._controlTypeName) {}

// With the enemy at z = 30 and the agent at z = 22, ahead is 8, so a band from 5 to 10 matches. At
// a distance of exactly 10 that band does not match, nor does one that begins at 10. An agent that
// has passed the enemy gives a negative distance. Where bands overlap, the lowest index wins.
int DuelDirector::BandOfAgent(const Unit& enemy, const Unit& agent) {
    const Sectors& bands = enemy.sectors();
    const float ahead = enemy.GetPosition().z - agent.GetPosition().z;
    for (int i = 0; i < bands.Count(); ++i) {
        float min = 0.0f;
        float max = 0.0f;
        if (bands.TryGetRangeForSectorIndex(i, min, max) && min < ahead && ahead < max) {
            return i;
        }
    }
    return -1;
}

// The bundle has to be in place before the agent's Start sets up its hit points.
void DuelDirector::Awake() {
    _ownBundle = LoadSceneBundle("Duel");
}

void DuelDirector::OnDestroy() {
    ReleaseSceneBundle(_ownBundle);
    // The agent may be gone before the director, hence the test. If it is still there, its events
    // must let go of this object.
    if (Unit* unit = _agent.get()) {
        unit->OnDie().Remove(this, &DuelDirector::OnAgentDie);
        if (Health* health = unit->health()) {
            health->OnDamage.Remove(this, &DuelDirector::OnAgentDamage);
        }
    }
}

// Start, not Awake: the window manager and the agent are children of this object and wake
// after it. The agent's own Start (its hit points, its sides and bands) runs after this one.
void DuelDirector::Start() {
    Unit* unit = _agentRef.get();
    if (!unit) {
        Log::Error("Duel on \"" + name() + "\": no agent set in \"agent\"");
        return;
    }
    _agent = unit;
    // The behaviours are loaded before the windows open, because ShowControlWindow is handed the
    // unit's states.
    unit->LoadStates(_behaviours);
    if (Health* health = unit->health()) {
        // Remove before Add leaves one subscription, however often this runs; the same holds for
        // OnDie below.
        health->OnDamage.Remove(this, &DuelDirector::OnAgentDamage);
        health->OnDamage.Add(this, &DuelDirector::OnAgentDamage);
    }
    unit->OnDie().Remove(this, &DuelDirector::OnAgentDie);
    unit->OnDie().Add(this, &DuelDirector::OnAgentDie);
    ShowPlayWindows(*unit);
    // Reached only with an agent set; until then Update does nothing. A missing window manager
    // does not prevent it, so the duel then runs without windows.
    _started = true;
    Log::Info("Duel: the agent starts at z = " + Number(unit->GetPosition().z) +
              ", the finish is at z = " +
              (_finishMarker ? Number(_finishMarker->position().z) : std::string("nowhere")));
}

// As the session does when play starts: the controls first, then the agent wired to them.
void DuelDirector::ShowPlayWindows(Unit& unit) {
    WindowsController* windows = _windows.get();
    if (!windows) {
        Log::Error("Duel on \"" + name() + "\": no window manager set in \"windows\"");
        return;
    }
    windows->Init();
    // A scheme from SetControlType comes first, then the scene's, then the bundle's. The argument
    // of value_or is evaluated in either case, so the bundle's record is read, and its errors are
    // logged, even when the scene names a scheme.
    if (!_controlTypeSet) {
        _controlType = SceneControlType().value_or(ConfiguredControlType());
    }
    Log::Info(std::string("Duel: the ") + std::string(engine::EnumName(_controlType)) +
              " controls");
    // A null window is tolerated: nothing is wired and the fever window still opens.
    if (ControlWindow* controls = ShowControlWindow(*windows, _controlType, unit.states(), &unit)) {
        controls->OnButtonClick().Add(&unit, &Unit::ChangeState);
    }
    windows->ShowWindow<FeverWindow>(&unit);
}

void DuelDirector::SetControlType(ControlType type) {
    _controlType = type;
    // The flag is needed because Buttons is both the default value and a possible choice, so the
    // value alone cannot tell whether a scheme was set.
    _controlTypeSet = true;
}

// The scheme the scene names in "controlType", if it names one.
std::optional<ControlType> DuelDirector::SceneControlType() const {
    if (_controlTypeName.empty()) {
        return std::nullopt;
    }
    // The comparison is exact, including case: "slider" does not match "Slider" and ends in the
    // error below.
    for (const engine::EnumEntry& entry : EnumNames(ControlType{})) {
        if (_controlTypeName == entry.name) {
            return ControlType(entry.value);
        }
    }
    Log::Error("Duel on \"" + name() + "\": \"controlType\" \"" + _controlTypeName +
               "\" names no control scheme (Buttons, Slider, Hold); the bundle's is used");
    return std::nullopt;
}

// The scheme of the bundle's "@control_type", as the session reads it; the buttons when the
// bundle has none or names no scheme.
ControlType DuelDirector::ConfiguredControlType() {
    Configs* configs = Configs::Game();
    try {
        // A missing bundle and a missing record both give null here and share one error line. An
        // exception from the lookup is caught below, so a bad record cannot stop the duel from
        // starting.
        const auto record = configs ? configs->Find<ConfControlType>("@control_type") : nullptr;
        if (!record) {
            Log::Error("Duel: the bundle has no \"@control_type\"; the buttons are used");
            return ControlType::Buttons;
        }
        const std::optional<ControlType> type = ControlTypeOf(record->type);
        if (!type) {
            Log::Error("Duel: \"@control_type\" type " + std::to_string(record->type) +
                       " names no control scheme; the buttons are used");
            return ControlType::Buttons;
        }
        return *type;
    } catch (const std::exception& e) {
        Log::Error(std::string("Duel: \"@control_type\" was not read: ") + e.what());
        return ControlType::Buttons;
    }
}

void DuelDirector::Update() {
    Unit* unit = _agent.get();
    if (!_started || !unit) {
        return;
    }
    // Both endings lead here, since OnAgentDie sets _finished too. Counting begins with the update
    // after the ending: with a delay of 2 and frames of 0.5 s, the fourth such update quits. A
    // delay of 0 quits on the first, and a negative one never does. The quitRequested test keeps
    // later frames from asking again.
    if (_finished) {
        _sinceFinish += engine::Time::deltaTime();
        if (_quitAfterFinish >= 0.0f && _sinceFinish >= _quitAfterFinish &&
            !engine::Application::quitRequested()) {
            Log::Info("Duel: over");
            engine::Application::Quit();
        }
        return;
    }
    if (!unit->IsAlive()) {
        return;
    }
    DriveEnemies(*unit);
    // Without a marker there is no finish line, and only the agent's death ends the duel. Standing
    // exactly at the marker's z counts as reaching it.
    if (engine::Transform* marker = _finishMarker.get();
        marker && unit->GetPosition().z >= marker->position().z) {
        Finish(*unit);
    }
}

void DuelDirector::DriveEnemies(const Unit& unit) {
    for (BehaviourController* controller : world().FindObjectsOfType<BehaviourController>()) {
        const Unit* enemy = controller->owner();
        // Dead enemies and those whose hit points are not yet initialised are passed over. The
        // others get their band again on each update, including -1 when the agent is outside all
        // of their bands.
        if (enemy && enemy != &unit && enemy->IsAlive() && enemy->health() &&
            enemy->health()->isInitialised()) {
            controller->SetStateIndex(BandOfAgent(*enemy, unit));
        }
    }
}

// The agent stands still at the line, the play windows go, and the run ends a little later.
void DuelDirector::Finish(Unit& unit) {
    // Set first, so that Update does not come back here on the next frame.
    _finished = true;
    int enemies = 0;
    int down = 0;
    for (Unit* other : world().FindObjectsOfType<Unit>()) {
        // Only units of another command type count as enemies. With three of them, two dead, the
        // line ends in "enemies down: 2 of 3".
        if (other != &unit && other->commandType() != unit.commandType()) {
            ++enemies;
            down += other->IsAlive() ? 0 : 1;
        }
    }
    std::string line = "Agent reached the finish at z = " + Number(unit.GetPosition().z) +
                       " after " + Number(engine::Time::time()) + " s";
    if (const Health* health = unit.health()) {
        line += " with " + HitPoints(*health);
    }
    Log::Info(line + "; enemies down: " + std::to_string(down) + " of " + std::to_string(enemies));
    // A failed load is only logged, so the windows below are closed all the same.
    try {
        if (auto idle = engine::Assets::Load<State>(IDLE_STATE)) {
            unit.ChangeState(idle);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Duel: the agent cannot stand at the finish: ") + e.what());
    }
    if (WindowsController* windows = _windows.get()) {
        CloseControlWindow(*windows, _controlType);
        windows->CloseWindow<FeverWindow>();
    }
}

void DuelDirector::OnAgentDamage(float fraction) {
    const Unit* unit = _agent.get();
    const Health* health = unit ? unit->health() : nullptr;
    if (!health) {
        return;
    }
    // A fraction of zero or less counts as a blocked hit only while hit points remain; with none
    // left it is logged as a hit.
    if (fraction <= 0.0f && health->amount() > 0.0f) {
        Log::Info("Agent's defence blocked a hit");
        return;
    }
    Log::Info("Agent hit: " + HitPoints(*health) + " left");
}

void DuelDirector::OnAgentDie() {
    const Unit* unit = _agent.get();
    Log::Info("Agent died at z = " + (unit ? Number(unit->GetPosition().z) : std::string("?")) +
              " after " + Number(engine::Time::time()) + " s");
    // Stops the enemy updates and the finish test, and lets Update begin the countdown. If the
    // agent dies after finishing, the time already counted is kept.
    _finished = true;
    if (WindowsController* windows = _windows.get()) {
        CloseControlWindow(*windows, _controlType);
        windows->CloseWindow<FeverWindow>();
    }
}

// These strings are the setting names that scene data uses, and the error messages above quote
// some of them, so the two should change together.
void DuelDirector::Reflect(engine::Reflector& r) {
    r.Field("agent", _agentRef);
    r.Field("windows", _windows);
    r.Field("finishMarker", _finishMarker);
    r.Field("behaviours", _behaviours);
    r.Field("quitAfterFinish", _quitAfterFinish);
    r.Field("controlType", _controlTypeName);
}

} // namespace game
