/*
 * Carries one level from its placement on the ground to a single outcome, victory or defeat. Init
 * binds the agent and the two outcome callbacks, and Play lets Update begin steering the enemies.
 * Reaching the finish is noticed inside CalculateCurrentProgress, so that method has to be polled
 * during play. From there control runs through PlayerWin, LaunchFinishJump, the finish's OnEnd
 * event, EndFinish and WinCamera to Finish, which calls the victory callback. The agent's death
 * leads through LoseAfter to the defeat callback instead. The flags _levelIsFinish, _won and
 * _agentDied decide which of the two paths stands.
 */
#include "game/flow/Level.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/RenderBounds.h"
#include "game/catalogue/LocationConfig.h"
#include "game/finish/CoinsCurveSpawner.h"
#include "game/finish/Finish.h"
#include "game/flow/CameraManager.h"
#include "game/flow/G.h"
#include "game/flow/GameCycle.h"
#include "game/flow/Session.h"
#include "game/movement/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/ControlWindows.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/RepeatButtonWindow.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/TargetsWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/BehaviourController.h"
#include "game/units/IdleState.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShootState.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <cmath>
#include <exception>
#include <memory>

namespace game {

namespace {

const char* IN_GAME_MUSIC = "InGameBgr";
const char* FINISH_SOUND = "FinishDropdown";
const char* WIN_SOUND = "Win";
const glm::vec3 WIN_CAMERA_OFFSET{1.0f, 3.0f, -2.0f};
constexpr float WIN_CAMERA_DELAY = 0.5f;

WindowsController* Windows() {
    G* root = G::Instance();
    return root ? root->Windows() : nullptr;
}

Session* CurrentSession() {
    G* root = G::Instance();
    GameCycle* cycle = root ? root->Game() : nullptr;
    return cycle ? cycle->session() : nullptr;
}

AudioManager* Audio() {
    return AudioManager::instance();
}

} // namespace

// Only the two designer references are copied. The agent and the callbacks come from Init, which a
// copy needs as much as a new level does.
Level::Level(const Level& other) : Component(), _spawn(other._spawn), _finish(other._finish) {}

void Level::Reflect(engine::Reflector& r) {
    r.Field("spawn", _spawn);
    r.Field("finish", _finish);
}

void Level::Awake() {
    DropOntoGround();
}

// The level's lowest drawn point goes to height 0. The box starts as a unit box at the level's
// position, so a level drawn wholly above its origin still rises by half a unit.
void Level::DropOntoGround() {
    engine::Bounds bounds(transform().position(), glm::vec3(1.0f));
    if (const std::optional<engine::Bounds> drawn = engine::RenderBounds::Of(gameObject())) {
        bounds.Encapsulate(*drawn);
    }
    glm::vec3 position = transform().position();
    // With the level at height 2 and its lowest drawn point at -1, the new height is 2 - (-1) = 3
    // and that point lands on 0. With the level at 0 and its lowest point at 0.3, the unit box
    // gives -0.5, so the level rises to 0.5.
    position.y -= bounds.min().y;
    transform().SetPosition(position);
}

// Falls back to the level's own position without a spawn object, which is why Init only logs the
// missing spawn and goes on.
glm::vec3 Level::StartPosition() const {
    const engine::GameObject* spawn = _spawn.get();
    return spawn ? spawn->transform().position() : transform().position();
}

void Level::Init(Unit& agent, Callback victory, Callback lose) {
    _agent = engine::Ref<Unit>(&agent);
    if (!_spawn) {
        Log::Error("SpawnObject is null  " + gameObject().name());
    }
    // The outcome flags are cleared so that a level given an agent again starts undecided.
    _levelIsFinish = false;
    _won = false;
    _agentDied = false;
    _victory = std::move(victory);
    _lose = std::move(lose);
    // Removing first keeps one subscription when Init runs again with the same agent.
    agent.OnDie().Remove(this, &Level::OnAgentDieHangler);
    agent.OnDie().Add(this, &Level::OnAgentDieHangler);
}

// Every coin spawner of the level lays its coins under the holder's "Coins" object.
int Level::TrySpawnCoins(engine::GameObject& holder, CoinCallback onCollect) {
    // Coins are laid once per level object, and Init does not clear this flag. A repeated call
    // returns 0, as does a level without spawners.
    if (_coinsSpawned) {
        return 0;
    }
    _coinsSpawned = true;
    // The coins hang under the holder rather than the level, and the "Coins" object is made even
    // when no spawner will fill it.
    engine::GameObject* coins = world().CreateObject(COINS_NAME, &holder);
    _coins = engine::Ref<engine::GameObject>(coins);
    if (gameObject().GetComponentsInChildren<CoinsCurveSpawner>().empty()) {
        Log::Warning("I dont have any coins spawner on this level.");
        return 0;
    }
    return int(CoinsCurveSpawner::SpawnAll(gameObject(), *coins, onCollect).size());
}

// Until this is called, Update returns at once: OnUpdate does not run and enemies are handed no
// behaviour.
void Level::Play() {
    _inGame = true;
}

// _agentDied counts from the moment of death, not from the defeat that follows it. If the boss of
// an InfinityLevel falls half a second after the agent, this is already false and the defeat goes
// ahead.
bool Level::CanWin() const {
    const Unit* agent = _agent.get();
    return agent && agent->IsAlive() && !_agentDied && !_won;
}

void Level::OnDestroy() {
    // The agent and the finish may outlive the level, and their events must not keep handlers that
    // point at it.
    if (Unit* agent = _agent.get()) {
        agent->OnDie().Remove(this, &Level::OnAgentDieHangler);
    }
    if (game::Finish* finish = _finish.get()) {
        finish->OnEnd.Remove(this, &Level::EndFinish);
    }
}

// The defeat comes a second after the death, unless the level already has its outcome: a death
// during the finish sequence, or after the boss fell, does not undo the victory.
void Level::OnAgentDieHangler() {
    if (_levelIsFinish || _won) {
        Log::Info("The agent fell after the level was won; the level stays won");
        return;
    }
    // A second death report would otherwise start another LoseAfter and call the defeat callback
    // twice.
    if (_agentDied) {
        return;
    }
    _agentDied = true;
    StartRoutine(LoseAfter(DEFEAT_DELAY));
}

engine::Routine Level::LoseAfter(float seconds) {
    co_await engine::Seconds{seconds};
    // _won is tested again after the wait because Finish checks nothing but _won: a Finish called
    // in the meantime takes precedence and the defeat is dropped.
    if (_lose && !_won) {
        _lose();
    }
}

// The fraction of the way from start to finish along z alone. With the start at 10, the finish at
// 110 and the agent at 60 it is 50 / 100 = 0.5. It is not clamped: behind the start it is
// negative, past the finish above 1.
float Level::Progress() const {
    const Unit* agent = _agent.get();
    const game::Finish* finish = _finish.get();
    if (!agent || !finish) {
        return 0.0f;
    }
    const float start = StartPosition().z;
    const float length = finish->transform().position().z - start;
    if (std::abs(length) < 1e-6f) {
        return 0.0f; // a finish on the start line: no way to measure
    }
    return (agent->transform().position().z - start) / length;
}

// Both measures progress and acts on it. A poll that finds the agent at or past the finish stops
// the level music and starts the victory sequence, so calling this has side effects.
float Level::CalculateCurrentProgress() {
    Unit* agent = _agent.get();
    game::Finish* finish = _finish.get();
    if (!agent || !finish) {
        return 0.0f;
    }
    const float progress = Progress();
    // Taken before PlayerWin can run, while both objects are known to exist. It is a distance
    // along z, negative once the agent is past: a finish at 110 and an agent at 112 give -2.
    const float remain = finish->transform().position().z - agent->transform().position().z;
    if (progress >= 1.0f && !_levelIsFinish) {
        if (AudioManager* audio = Audio()) {
            G* root = G::Instance();
            const LocationConfig* location = root ? root->CurrentLocation() : nullptr;
            audio->Stop(IN_GAME_MUSIC + (location ? location->clipName : std::string()));
        }
        PlayerWin();
    }
    // The finish may have gone with the poll (a level torn down from a hook).
    if (game::Finish* stillThere = _finish.get()) {
        stillThere->TryShowFinishGrid(remain);
    }
    return progress;
}

void Level::PlayerWin() {
    WindowsController* windows = Windows();
    if (windows) {
        // The health bars close even when the victory is then refused by CanWin.
        windows->CloseWindow<HPBarsWindow>();
    }
    if (!CanWin()) {
        return; // no agent, or the level has its outcome already
    }
    // Set before the sequence starts, so later polls do not launch it again and a death from here
    // on no longer brings a defeat.
    _levelIsFinish = true;
    Log::Info("Level \"" + gameObject().name() + "\": the agent reached the finish");
    LaunchFinishJump();
}

void Level::LaunchFinishJump() {
    Unit* agent = _agent.get();
    game::Finish* finish = _finish.get();
    if (WindowsController* windows = Windows()) {
        Session* session = CurrentSession();
        if (session) {
            CloseControlWindow(*windows, session->controlType());
        }
        windows->CloseWindow<LevelProgressBar>();
        windows->CloseWindow<FeverWindow>();
        windows->CloseWindow<TargetsWindow>();
    }
    if (!agent || !finish) {
        return;
    }
    finish->OnEnd.Remove(this, &Level::EndFinish);
    // Connected before StartAction, so an end raised from within that call is heard too.
    finish->OnEnd.Add(this, &Level::EndFinish);
    finish->StartAction(*agent);
    CameraManager* cameras = CameraManager::Instance();
    if (cameras) {
        cameras->SetFinishCameraActive();
    }
    if (PlayerMovement* movement = agent->movement()) {
        movement->JumpSlowMo(true);
        movement->OnJumpEnd.Add(this, [] {
            // The manager is looked up when the jump ends instead of being captured, since it may
            // have gone by then.
            if (CameraManager* manager = CameraManager::Instance()) {
                manager->Shake(4.0f, 3.0f);
            }
        });
    }
    agent->ChangeState(std::make_shared<ShootState>());
    // The cast gives null when the agent is in some other state after the change, and the
    // auto-fire setting is then skipped.
    if (auto* shooting = dynamic_cast<ShootState*>(&agent->currentState())) {
        shooting->SetAutoFire(false);
    }
    if (ModelController* model = agent->modelController(); model && model->lookController()) {
        model->lookController()->LootAtWorldPosition(finish->TargetsPosition());
    }
}

void Level::EndFinish() {
    if (game::Finish* finish = _finish.get()) {
        // Handles one end only: a repeated OnEnd would start a second WinCamera.
        finish->OnEnd.Remove(this, &Level::EndFinish);
    }
    // The agent can die during the finish sequence without undoing the victory, so only a living
    // one is sent to idle.
    if (Unit* agent = _agent.get(); agent && agent->IsAlive()) {
        agent->ChangeState(std::make_shared<IdleState>());
    }
    if (AudioManager* audio = Audio()) {
        audio->Play(FINISH_SOUND);
    }
    StartRoutine(WinCamera(WIN_CAMERA_DELAY));
}

// The victory shot: the camera comes round to the agent, then the win camera, then the screen.
engine::Routine Level::WinCamera(float delay) {
    co_await engine::Seconds{delay};
    // The agent is resolved after the wait, and the camera manager again after each one, because
    // either can disappear while the routine sleeps. A null agent leaves the camera without a
    // target.
    Unit* agent = _agent.get();
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetActiveCameraTarget(agent ? &agent->transform() : nullptr);
        cameras->SetTargetOffset(WIN_CAMERA_OFFSET);
    }
    if (agent && agent->movement()) {
        // Ends the slow motion that LaunchFinishJump switched on.
        agent->movement()->JumpSlowMo(false);
    }
    co_await engine::Seconds{0.5};
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetWinCameraActive();
    }
    co_await engine::Seconds{2.0};
    // The victory screen comes 0.5 + 0.5 + 2.0 = 3 seconds after EndFinish.
    Finish(0);
}

// The common end of both kinds of level: WinCamera calls it after the finish sequence,
// InfinityLevel::TryFinish directly when the boss dies. Each passes 0 coins.
void Level::Finish(int finishLineCoins) {
    if (_won) {
        return;
    }
    // Set before anything else happens, so a call that comes back here from a window or callback
    // returns at once, and a pending LoseAfter stays silent.
    _won = true;
    if (AudioManager* audio = Audio()) {
        audio->Play(WIN_SOUND);
    }
    Session* session = CurrentSession();
    if (session) {
        // Added before EarnedCoins is read for the win window below, so the figure shown includes
        // them.
        session->AddEarnedCoins(finishLineCoins);
    }
    // The repeat button goes with the ride; the coin counter comes for the end screens.
    if (WindowsController* windows = Windows()) {
        if (RepeatButtonWindow* repeat = windows->GetWindow<RepeatButtonWindow>();
            repeat && windows->IsWindowVisible<RepeatButtonWindow>()) {
            repeat->Hide();
        }
        windows->ShowWindow<CoinsCounterWindow>();
    }
    G* root = G::Instance();
    GameCycle* cycle = root ? root->Game() : nullptr;
    if (WinWindow* win = cycle ? cycle->GetWinWindow() : nullptr) {
        win->SetEarnedCoinsText(session ? session->EarnedCoins() : finishLineCoins);
        win->Show();
    }
    if (_victory) {
        // Called last, when the win window already has its text and has been shown.
        _victory();
    }
}

void Level::Update() {
    if (!_inGame) {
        return;
    }
    // The subclass hook goes first; InfinityLevel swaps its track chunks there before the enemies
    // are matched to bands.
    OnUpdate();
    HandBandsToEnemies();
}

// Every enemy with a behaviour controller runs the behaviour of the agent's band it stands in;
// one in no band keeps its behaviour (-1 is ignored by the controller).
void Level::HandBandsToEnemies() {
    Unit* agent = _agent.get();
    TargetLocator* registry = TargetLocator::Find(world());
    if (!agent || !registry || _bandsBroken) {
        return;
    }
    for (Unit* enemy : registry->GetUnitsForCommand(UnitCommand::Enemy)) {
        auto* controller = enemy->GetComponent<BehaviourController>();
        if (!controller) {
            continue;
        }
        try {
            // The band is looked up from the enemy's centre, so an enemy changes behaviour as that
            // point crosses from one band of the agent into another.
            controller->SetStateIndex(agent->sectors().GetSectorIndexForPoint(enemy->GetCenter()));
        } catch (const std::exception& e) {
            // An agent without bands (its record was not read) steers nobody.
            Log::Error("Level \"" + gameObject().name() +
                       "\": the agent has no bands: " + e.what());
            // Stops further attempts, since the same failure would otherwise be logged on every
            // frame. The remaining enemies keep the behaviour they have.
            _bandsBroken = true;
            return;
        }
    }
}

} // namespace game
