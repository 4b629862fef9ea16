#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/Level.h"

#include <vector>

#include <glm/vec3.hpp>

namespace game {

// The boss level: an endless track of chunks, copies of the level's own chunk scenery, of which
// four always surround the agent; it is won when the unit tagged "Boss" dies while the agent
// lives, never by distance.
class InfinityLevel : public Level {
public:
    static constexpr int CHUNKS_COUNT = 4;
    // A chunk is left behind when the agent is this far into it, in chunk lengths.
    static constexpr float CHUNK_CHANGE_PROGRESS = 1.25f;

    InfinityLevel() = default;
    InfinityLevel(const InfinityLevel& other); // designer settings only

    float CalculateCurrentProgress() override { return 0.0f; }
    float Progress() const override { return 0.0f; }

    int completedChunks() const { return _completedChunks; }
    // The chunks standing, oldest first, each named "Chunk<number>".
    const std::vector<engine::Ref<engine::GameObject>>& views() const { return _views; }
    float chunkLength() const;
    Unit* boss() const { return _boss.get(); }

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnUpdate() override;

private:
    glm::vec3 ChunkPosition(int number) const;
    void CreateChunk(int number);
    float ChunkProgress() const;
    void TryFinish();
    Unit* FindBoss() const;

    // Designer settings.
    engine::ObjectRef<engine::GameObject> _startCorner;  // where one chunk begins
    engine::ObjectRef<engine::GameObject> _finishCorner; // where it ends
    engine::ObjectRef<engine::GameObject> _viewTemplate; // the chunk's scenery inside the level

    glm::vec3 _firstChunkPosition{0.0f};
    glm::vec3 _directionFromStartCornerToFirstPosition{0.0f};  // start corner - first chunk
    glm::vec3 _directionFromFinishCornerToFirstPosition{0.0f}; // finish corner - first chunk
    int _completedChunks = 0;
    std::vector<engine::Ref<engine::GameObject>> _views;
    engine::Ref<Unit> _boss;
};

} // namespace game
