#include "engine/platform/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/render/Texture2D.h"

#include <cstring>

namespace engine {

namespace {

std::string FilePath(const std::string& url) {
    constexpr const char* FILE_SCHEME = "file://";
    return url.rfind(FILE_SCHEME, 0) == 0 ? url.substr(std::strlen(FILE_SCHEME)) : url;
}

} // namespace

VideoPlayer::VideoPlayer() = default;

// A copy takes the settings, not the open file or its playing state.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), _url(other._url), _targetTexture(other._targetTexture),
      _looping(other._looping) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string url) {
    if (url == _url) {
        return;
    }
    Stop();
    _url = std::move(url);
}

void VideoPlayer::Prepare() {
    if (_prepared || _decoder) {
        return;
    }
    _error.clear();
    _decoder = VideoDecoder::Open(FilePath(_url), _error);
    if (!_decoder) {
        Log::Error("Video: " + _error);
        return;
    }
    _texture = Texture2D::Find(_targetTexture);
    if (!_texture || _texture->width() != _decoder->width() ||
        _texture->height() != _decoder->height()) {
        _texture = Texture2D::Create(_targetTexture, _decoder->width(), _decoder->height());
    }
    _time = 0.0;
    _frames = 0;
    if (!_decoder->NextFrame(_pixels, _pendingTime)) {
        _error = _decoder->error().empty() ? "the video has no picture" : _decoder->error();
        Log::Error("Video: " + _url + ": " + _error);
        _decoder.reset();
        return;
    }
    _pending = true;
    ShowNextFrame();
    _prepared = true;
    _announce = true;
}

void VideoPlayer::Play() {
    Prepare();
    if (_decoder) {
        _playing = true;
    }
}

void VideoPlayer::Pause() {
    _playing = false;
}

void VideoPlayer::Stop() {
    _playing = false;
    _prepared = false;
    _announce = false;
    _pending = false;
    _decoder.reset();
    _time = 0.0;
}

// Shows the decoded picture waiting, then decodes the one after it.
bool VideoPlayer::ShowNextFrame() {
    if (!_pending) {
        return false;
    }
    if (_texture) {
        _texture->pixels() = _pixels;
        _texture->Apply();
    }
    _frameTime = _pendingTime;
    ++_frames;
    _pending = _decoder->NextFrame(_pixels, _pendingTime);
    return true;
}

// Raises the prepared event, then moves the pictures on with real time; at the end of the video
// a looping player starts again from its first picture.
void VideoPlayer::Update() {
    if (_announce) {
        _announce = false;
        _prepareCompleted.Invoke(*this);
    }
    if (!_playing || !_decoder) {
        return;
    }
    _time += Time::unscaledDeltaTime();
    while (_pending && _pendingTime <= _time) {
        ShowNextFrame();
    }
    if (_pending) {
        return;
    }
    if (!_decoder->error().empty()) {
        Log::Error("Video: " + _url + ": " + _decoder->error());
        _playing = false;
        return;
    }
    // The last picture stays up for one picture's time, then the video ends or starts again.
    if (_time < _frameTime + _decoder->frameSeconds()) {
        return;
    }
    if (!_looping || !_decoder->Rewind()) {
        _playing = false;
        return;
    }
    _time = 0.0;
    _pending = _decoder->NextFrame(_pixels, _pendingTime);
    if (_pending) {
        ShowNextFrame();
    } else {
        _playing = false;
    }
}

void VideoPlayer::OnDisable() {
    _playing = false;
}

void VideoPlayer::Reflect(Reflector& r) {
    r.Field("url", _url);
    r.Field("targetTexture", _targetTexture);
    r.Field("looping", _looping);
}

} // namespace engine
