#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class Fever;
class Unit;

// The agent's fever meter on the heads-up display, shown with the agent when play starts.
// While the meter fills, the bar eases toward the fever's progress and its view shakes the
// harder the fuller it is; while the fever works, the working view (the shield) takes its place
// and the bar stands empty.
class FeverWindow : public StackedWindow<ParameterWindow<Unit*>> {
public:
    FeverWindow() = default;
    FeverWindow(const FeverWindow& other);

    Fever* fever() const { return _data.get(); }
    engine::Image* filler() const { return _filler.get(); }
    engine::GameObject* enableView() const { return _enableView.get(); }
    engine::GameObject* disableView() const { return _disableView.get(); }

    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    // Takes the agent's fever; an agent without one leaves the window showing an empty bar.
    void OnShowWith(Unit* agent) override;

private:
    engine::ObjectRef<engine::Image> _filler;
    float _fillSpeed = 5.0f;  // the share of the way to the progress the bar goes per second
    float _shakePower = 2.0f; // how far (canvas units) the full meter's view shakes
    engine::ObjectRef<engine::GameObject> _enableView;  // the meter while it fills
    engine::ObjectRef<engine::GameObject> _disableView; // the meter while the fever works
    engine::Ref<Fever> _data;
    glm::vec3 _defaultPosition{0.0f}; // the meter view's local position when made
};

} // namespace game
