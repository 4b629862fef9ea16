#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

// The mark of a level not yet won: on a level object (the finish's arch) it plays its effect
// and shows its marker (the skull) until the player wins the level once. The save keeps the
// levels won (its skull list); a level already in it shows neither, and the victory of a level
// that shows them adds it there.
class SkullEffect : public engine::Component {
public:
    SkullEffect() = default;
    SkullEffect(const SkullEffect& other)
        : Component(), _effect(other._effect), _marker(other._marker) {}

    int levelId() const { return _id; }
    bool isShown() const { return _shown; }

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void OnVictory();
    void Show(bool shown);
    void StopListening();

    engine::ObjectRef<engine::ParticleSystem> _effect;
    engine::ObjectRef<engine::GameObject> _marker; // shown with the effect; may be absent
    int _id = -1;                                  // the level's id, taken from the save
    bool _listening = false;                       // subscribed to the victory
    bool _shown = false;
};

} // namespace game
