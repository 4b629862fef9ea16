/*
 * Reveals a promotion in two steps: Show fills in the texture, name and store link and starts
 * preparing the video, then OnPrepared, called by the player, activates the container and starts
 * playback. Show also keeps the link and id for a later tap on the button. OnDestroy drops the
 * button's handler and a prepare handler that is still pending.
 */
#include "game/crosspromo/VideoWindowView.h"

#include "engine/core/Application.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/ConfigController.h"
#include "game/services/ServiceSettings.h"

namespace game {

void VideoWindowView::Awake() {
    if (playButton) {
        playButton->onClick.Add(this, &VideoWindowView::OnPlayClick);
    }
}

void VideoWindowView::OnDestroy() {
    if (playButton) {
        playButton->onClick.Remove(this, &VideoWindowView::OnPlayClick);
    }
    if (videoPlayer) {
        videoPlayer->prepareCompleted().Remove(this, &VideoWindowView::OnPrepared);
    }
}

// Puts the promotion in the panel and prepares its video; the content appears once prepared.
void VideoWindowView::Show(const VideoData& entry) {
    if (rawImage) {
        rawImage->SetTexture(renderTexture);
    }
    if (nameText) {
        nameText->SetText(entry.name);
    }
    _url = entry.url(ConfigController::settings.android);
    _id = entry.id;
    // The link and id are already stored at this point; without a player or a local file the
    // container stays as it was.
    if (!videoPlayer || entry.path.empty()) {
        return;
    }
    engine::VideoPlayer& player = *videoPlayer;
    // Removing first keeps a single subscription when Show is called again before the earlier
    // video was prepared. The handler is in place before Prepare, so a completion raised during
    // that call is not missed.
    player.prepareCompleted().Remove(this, &VideoWindowView::OnPrepared);
    player.prepareCompleted().Add(this, &VideoWindowView::OnPrepared);
    player.SetTargetTexture(renderTexture);
    player.SetLooping(true);
    player.SetUrl(entry.path);
    player.Prepare();
}

void VideoWindowView::OnPrepared(engine::VideoPlayer& player) {
    // Each Show subscribes anew, so a preparation that Show did not ask for does not open the
    // panel.
    player.prepareCompleted().Remove(this, &VideoWindowView::OnPrepared);
    if (container) {
        container->SetActive(true);
    }
    player.Play();
}

void VideoWindowView::Hide() {
    if (container) {
        container->SetActive(false);
    }
}

// Tells the attribution service which promotion was tapped, then opens its store page.
void VideoWindowView::OnPlayClick() {
    const ServiceSettings services =
        ServiceSettings::Load(engine::Application::persistentDataPath());
    // A null client skips only the event; the store page is opened in either case. A promotion
    // with the id "abc" is reported as "cross_abc".
    if (engine::AttributionClient* attribution =
            engine::AttributionClient::GetInstance(services.AttributionKey)) {
        attribution->TrackCustomEvent("cross_" + _id);
    }
    engine::UrlOpener::Open(_url);
}

void VideoWindowView::Reflect(engine::Reflector& r) {
    r.Field("rawImage", rawImage);
    r.Field("nameText", nameText);
    r.Field("container", container);
    r.Field("videoPlayer", videoPlayer);
    r.Field("playButton", playButton);
    r.Field("renderTexture", renderTexture);
}

} // namespace game
