#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/DailyDayView.h"
#include "game/ui/windows/Window.h"

#include <vector>

namespace game {

class DailyReward;

// The daily calendar: every day of the cycle with its gift, the days already taken checked and
// today's gift framed; claim takes it, the video button (shown only while a video can be
// offered) takes its coins twice.
class DailyRewardWindow : public ParameterWindow<DailyReward*> {
public:
    static constexpr const char* VIDEO_PLACEMENT = "daily_reward";

    DailyRewardWindow() = default;
    DailyRewardWindow(const DailyRewardWindow& other); // designer settings only

    void Claim() { Take(1, "claim"); }
    void ClaimWithVideo();
    const std::vector<engine::Ref<DailyDayView>>& days() const { return _days; }
    bool taken() const { return _taken; }

    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return true; }
    int ZOrder() const override { return -7; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowWith(DailyReward* daily) override;

private:
    void FillCalendar();
    void Take(int multiplier, const char* how);

    engine::AssetRef<engine::Template> _dayTemplate;
    engine::ObjectRef<engine::GameObject> _daysContainer;
    engine::ObjectRef<engine::Button> _claimButton, _videoButton;

    DailyReward* _daily = nullptr;
    std::vector<engine::Ref<DailyDayView>> _days;
    bool _taken = false;
};

} // namespace game
