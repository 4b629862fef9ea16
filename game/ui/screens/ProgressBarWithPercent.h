#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A bar with its share written beside it ("42%"): the loading bar and whatever else fills.
class ProgressBarWithPercent : public engine::Component {
public:
    // Fills the bar to `filling` (0..1, clamped; not a number counts as 0) and writes
    // round(filling x 100) followed by "%".
    void SetFilling(float filling);
    float filling() const { return _filling; }

    void Awake() override { SetFilling(_filling); }
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    float _filling = 0.0f;
    engine::ObjectRef<engine::Image> _fillingImage;
    engine::ObjectRef<engine::Text> _percentText;
};

} // namespace game
