#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/VideoData.h"

#include <string>

namespace game {

// The cross-promotion panel: plays a promoted game's video into its texture, shows the game's
// name under it, and opens the game's store page when tapped. The panel's content (the
// container) appears only once the video is prepared, so a missing video shows nothing.
class VideoWindowView : public engine::Component {
public:
    void Show(const VideoData& entry);
    void Hide();
    void OnPlayClick(); // bound to the panel's button

    const std::string& url() const { return _url; }
    const std::string& id() const { return _id; }

    engine::ObjectRef<engine::RawImage> rawImage;
    engine::ObjectRef<engine::Text> nameText;
    engine::ObjectRef<engine::GameObject> container; // shown only while a video is ready
    engine::ObjectRef<engine::VideoPlayer> videoPlayer;
    engine::ObjectRef<engine::Button> playButton;
    std::string renderTexture = "CrossPromoVideo"; // the texture the video plays into

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    void OnPrepared(engine::VideoPlayer& player);

    std::string _url; // the store link for this platform
    std::string _id;
};

} // namespace game
