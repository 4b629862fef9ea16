#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/Window.h"

#include <string>

namespace game {

// The coins earned while away: the hours, the rate (raised by the offline upgrade) and the
// amount; claim pays it, the video button (shown only while a video can be offered) pays it
// twice. The bonus is the player's: a window hidden without a claim pays it once.
class OfflineBonusWindow : public ParameterWindow<int> {
public:
    static constexpr const char* VIDEO_PLACEMENT = "offline_bonus";

    OfflineBonusWindow() = default;
    OfflineBonusWindow(const OfflineBonusWindow& other); // designer settings only

    int amount() const { return _amount; }
    bool paid() const { return _paid; }
    void Claim() { Pay(1, "claim"); }
    void ClaimWithVideo();

    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return false; }
    int ZOrder() const override { return -7; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowWith(int amount) override;
    void OnHided() override;

private:
    void Pay(int multiplier, const std::string& how);

    engine::ObjectRef<engine::Text> _amountText;
    engine::ObjectRef<engine::LocalizedText> _hoursText; // "{HOURS} h away"
    engine::ObjectRef<engine::LocalizedText> _rateText;  // "{RATE} coins an hour"
    engine::ObjectRef<engine::Button> _claimButton, _videoButton;
    int _amount = 0;
    bool _paid = true;
};

} // namespace game
