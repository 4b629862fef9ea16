#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;
class VideoDecoder;

// Plays a video file into a memory texture that images show by name: set the file, Prepare
// (which opens it and decodes its first picture), and once `prepareCompleted` has been raised,
// Play shows the pictures in real time, starting again at the end when looping. The video's own
// sound is not played.
class VideoPlayer : public Component {
public:
    const std::string& url() const { return _url; } // a file path or "file://" address
    void SetUrl(std::string url);
    const std::string& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::string name) { _targetTexture = std::move(name); }
    bool isLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }

    // Opens the file and decodes its first picture into the target; the prepared event follows
    // on the next frame (a failure is an error line and no event).
    void Prepare();
    void Play(); // prepares first when needed
    void Stop(); // back to no video
    void Pause();

    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }                // seconds of the video shown now
    std::uint64_t frameCount() const { return _frames; } // pictures shown since prepared
    const std::string& error() const { return _error; }
    std::shared_ptr<Texture2D> texture() const { return _texture; }

    Event<VideoPlayer&>& prepareCompleted() { return _prepareCompleted; }

    VideoPlayer();
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    bool ShowNextFrame();

    std::string _url;
    std::string _targetTexture = "VideoTexture";
    bool _looping = true;
    std::unique_ptr<VideoDecoder> _decoder;
    std::shared_ptr<Texture2D> _texture;
    std::vector<std::uint8_t> _pixels;
    double _time = 0.0;        // playing time since the start of this pass
    double _frameTime = 0.0;   // time of the picture shown now
    double _pendingTime = 0.0; // time of the decoded picture waiting to be shown
    bool _pending = false;     // `_pixels` holds a picture not yet shown
    bool _prepared = false;
    bool _announce = false; // raise the prepared event on the next Update
    bool _playing = false;
    std::uint64_t _frames = 0;
    std::string _error;
    Event<VideoPlayer&> _prepareCompleted;
};

} // namespace engine
