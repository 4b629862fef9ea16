#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

// Reads the pictures of a video file one after another through FFmpeg's libraries, turned
// into RGBA rows from bottom to top, the layout of the engine's textures. Sound tracks are
// ignored: promotion videos play muted.
class VideoDecoder {
public:
    // The decoder of the file's first video stream; nullptr with `error` set when the file is
    // missing, is not a video, or has no decodable picture stream.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                              std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    double frameSeconds() const { return _frameSeconds; } // the nominal time between pictures

    // The next picture into `rgba` (width x height x 4) and its time in seconds from the start;
    // false at the end of the stream or on a broken packet (then error() says which).
    bool NextFrame(std::vector<std::uint8_t>& rgba, double& seconds);
    // Back to the first picture, for looping.
    bool Rewind();
    const std::string& error() const { return _error; }

private:
    VideoDecoder() = default;
    bool Convert(std::vector<std::uint8_t>& rgba);

    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    SwsContext* _scale = nullptr;
    int _stream = -1;
    int _width = 0;
    int _height = 0;
    double _timeBase = 0.0;     // seconds per stream time unit
    double _frameSeconds = 0.0; // 1 / frame rate
    double _lastSeconds = 0.0;
    bool _draining = false; // the file is read to its end; the decoder gives what it still holds
    std::string _error;
};

} // namespace engine
