#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/crosspromo/CrossPromoSettings.h"
#include "game/crosspromo/VideoData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The cross-promotion list of the run: downloaded once per run from the endpoint before the
// first frame of the first controller, each promoted video saved into the data folder, and one
// promotion handed out at a time in a fixed rotation that survives restarts (kept in the
// preference store under "lastShowedAdId" as "<id>_<occurrence>").
class ConfigController : public engine::Component {
public:
    static constexpr const char* LastShowedAdKey = "lastShowedAdId";

    // The next promotion of the rotation for this application and platform (reading it moves
    // the rotation on); none while no list has arrived or nothing is left after the filters.
    static std::optional<VideoData> GetRandomData();

    // The promotions that this application may show, in list order: not itself, only its
    // market's, only with a store link for the platform.
    static std::vector<VideoData> Filter(const std::vector<VideoData>& ads,
                                         const CrossPromoSettings& settings);
    // Parses the downloaded list; throws with the reason when it is not one.
    static std::vector<VideoData> ParseList(std::string_view text);
    // Whether an id can name a file in the data folder: not empty, no directory separator, not a
    // parent-directory reference.
    static bool IsPlainFileName(std::string_view id);

    static inline CrossPromoSettings settings = CrossPromoSettings::Defaults();

    static bool initStarted() { return _init; }
    // The run's download has ended, with or without a list (or was stopped with its object).
    static bool downloadFinished() { return _finished; }
    static const std::optional<std::vector<VideoData>>& videoAds() { return _videoAds; }
    // Forgets the run's list and lets the next controller download again (tests).
    static void ResetRun();
    // Takes a list as if the run's download had given it (tests and fuzzing of the rotation).
    static void TakeList(std::vector<VideoData> ads) { _videoAds = std::move(ads); }

    void Start() override;

private:
    engine::Routine Download();

    static inline bool _init = false; // the download has been started in this run
    static inline bool _finished = false;
    static inline std::optional<std::vector<VideoData>> _videoAds;
};

} // namespace game
