#include "game/flow/InfinityLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/flow/G.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/IdleState.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

namespace game {

namespace {
const glm::vec3 FORWARD{0.0f, 0.0f, 1.0f}; // the track's axis
} // namespace

InfinityLevel::InfinityLevel(const InfinityLevel& other)
    : Level(other), _startCorner(other._startCorner), _finishCorner(other._finishCorner),
      _viewTemplate(other._viewTemplate) {}

void InfinityLevel::Reflect(engine::Reflector& r) {
    Level::Reflect(r);
    r.Field("startCorner", _startCorner);
    r.Field("finishCorner", _finishCorner);
    r.Field("viewTemplate", _viewTemplate);
}

// The boss of the level's own tree, else the first one the scene has.
Unit* InfinityLevel::FindBoss() const {
    for (Unit* unit : gameObject().GetComponentsInChildren<Unit>(true)) {
        if (unit->CompareTag(Unit::BOSS_TAG)) {
            return unit;
        }
    }
    engine::GameObject* tagged = world().FindWithTag(Unit::BOSS_TAG);
    return tagged ? tagged->GetComponent<Unit>() : nullptr;
}

void InfinityLevel::Start() {
    if (Unit* boss = FindBoss()) {
        _boss = engine::Ref<Unit>(boss);
        boss->OnDie().Remove(this, &InfinityLevel::TryFinish);
        boss->OnDie().Add(this, &InfinityLevel::TryFinish);
    } else {
        Log::Error("Level \"" + gameObject().name() +
                   "\" is a boss level without a unit tagged \"" + Unit::BOSS_TAG +
                   "\": it cannot be won");
    }
    engine::GameObject* view = _viewTemplate.get();
    if (!view || !_startCorner || !_finishCorner) {
        Log::Error("Level \"" + gameObject().name() +
                   "\": the endless track needs its chunk view and both corners");
        return;
    }
    view->SetActive(false);
    _firstChunkPosition = transform().position();
    _directionFromStartCornerToFirstPosition =
        _startCorner->transform().position() - _firstChunkPosition;
    _directionFromFinishCornerToFirstPosition =
        _finishCorner->transform().position() - _firstChunkPosition;
    for (int number = 0; number < CHUNKS_COUNT; ++number) {
        CreateChunk(number);
    }
}

void InfinityLevel::OnDestroy() {
    if (Unit* boss = _boss.get()) {
        boss->OnDie().Remove(this, &InfinityLevel::TryFinish);
    }
    Level::OnDestroy();
}

// The length of a chunk along the ground, from corner to corner.
float InfinityLevel::chunkLength() const {
    const glm::vec3 span =
        _directionFromFinishCornerToFirstPosition - _directionFromStartCornerToFirstPosition;
    return std::sqrt(span.x * span.x + span.z * span.z);
}

glm::vec3 InfinityLevel::ChunkPosition(int number) const {
    return _firstChunkPosition + FORWARD * chunkLength() * float(number);
}

void InfinityLevel::CreateChunk(int number) {
    engine::GameObject* view = _viewTemplate.get();
    if (!view) {
        return;
    }
    engine::GameObject* chunk = world().Instantiate(*view, &gameObject(), ChunkPosition(number),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!chunk) {
        return; // the clone's refusal is logged by the world
    }
    chunk->SetName("Chunk" + std::to_string(number));
    chunk->SetActive(true);
    _views.emplace_back(chunk);
}

// How far the agent is through the chunk it is in, from that chunk's start corner to its
// finish corner along the track.
float InfinityLevel::ChunkProgress() const {
    const Unit* agent = Agent();
    if (!agent) {
        return 0.0f;
    }
    const glm::vec3 chunk = ChunkPosition(_completedChunks);
    const float start = chunk.z + _directionFromStartCornerToFirstPosition.z;
    const float end = chunk.z + _directionFromFinishCornerToFirstPosition.z;
    if (std::abs(end - start) < 1e-6f) {
        return 0.0f;
    }
    return (agent->transform().position().z - start) / (end - start);
}

// Every second change the two oldest chunks go and two new ones are laid ahead.
void InfinityLevel::OnUpdate() {
    if (!_viewTemplate || ChunkProgress() < CHUNK_CHANGE_PROGRESS) {
        return;
    }
    const int old = _completedChunks++;
    if (old % 2 == 0) {
        return;
    }
    for (int i = 0; i < 2 && !_views.empty(); ++i) {
        if (_views.front()) {
            engine::Destroy(_views.front().get());
        }
        _views.erase(_views.begin());
    }
    CreateChunk(_completedChunks + 2);
    CreateChunk(_completedChunks + 3);
}

// The boss fell: the level is won when the agent still lives; otherwise the defeat runs.
void InfinityLevel::TryFinish() {
    if (!CanWin()) {
        return;
    }
    Agent()->ChangeState(std::make_shared<IdleState>());
    if (G* root = G::Instance(); root && root->Windows()) {
        root->Windows()->HideVisibleStack();
    }
    Finish(0);
}

} // namespace game
