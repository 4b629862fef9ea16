#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace game {

class CoinCamera;

// The player's coins in the corner of the menu and of the end screens: a spinning gold coin (a
// coin model before a camera of its own, whose picture a raw image shows) beside the number.
// After a payout the number counts up from what it showed to the save's coins, the coin turns
// and the number swells for a moment.
class CoinsCounterWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr float COUNT_TIME = 0.5f;   // seconds of the count up
    static constexpr float PULSE_HALF = 0.1f;   // seconds of each half of the swell
    static constexpr float PULSE_GROWTH = 1.5f; // font points a step at most
    // Where the coin's camera stands, far from every track.
    static inline const glm::vec3 CAMERA_PLACE{-1000.0f, 0.0f, 0.0f};
    // The picture of this counter's camera (another counter names its own).
    static constexpr const char* VIEW_TEXTURE = "CoinsCounterView";

    CoinsCounterWindow() = default;
    CoinsCounterWindow(const CoinsCounterWindow& other);

    // Counts up from the number shown to the save's coins (while the counter is shown), turning
    // the coin, then swells the number. A count that is running is taken over from where it is.
    void UpdateCoinCounter();
    // The number shown (what a count up has reached).
    int shownCoins() const { return _shown; }
    bool isCounting() const { return _counting; }
    // Where flying coins head for: the counter's coin in world space, and in the game camera's
    // viewport.
    glm::vec3 GetCounterPosition() const;
    glm::vec3 GetCounterViewportPosition() const;
    CoinCamera* coinCamera() const { return _coinCamera.get(); }
    engine::Text* coinsText() const { return _coinsText.get(); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void ShowNumber(int coins);
    engine::Routine CountUp(int from, int to);
    engine::Routine Pulse();
    void EndPulse();
    static int SavedCoins();

    engine::AssetRef<engine::Template> _coinCameraTemplate;
    engine::ObjectRef<engine::Text> _coinsText;
    engine::ObjectRef<engine::RawImage> _counter; // shows the coin camera's picture
    engine::Ref<CoinCamera> _coinCamera;
    engine::Ref<engine::Camera> _gameCamera;
    int _shown = 0;
    int _baseFontSize = 0; // the number's size between swells
    bool _counting = false;
    bool _pulsing = false;
    engine::RoutineHandle _countRoutine;
    engine::RoutineHandle _pulseRoutine;
};

} // namespace game
