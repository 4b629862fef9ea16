/*
 * Demuxes a video file, decodes its best video stream and converts each picture to bottom-up RGBA.
 * Open builds the whole chain of FFmpeg objects or returns null with a message; NextFrame then
 * pulls pictures one by one, reading packets only when the codec runs short. Rewind seeks and
 * resets the codec so that the same decoder can run again. The decoder owns its FFmpeg objects and
 * reuses one frame and one packet throughout.
 */
#include "engine/platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    // Held by the unique_ptr from the start, so each early return below frees whatever has been
    // set up so far. The constructor is private, which rules out make_unique.
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    const std::string name = file.string();
    if (int code = avformat_open_input(&decoder->_format, name.c_str(), nullptr, nullptr);
        code < 0) {
        error = "cannot open video " + name + ": " + AvError(code);
        return nullptr;
    }
    if (int code = avformat_find_stream_info(decoder->_format, nullptr); code < 0) {
        error = "cannot read video " + name + ": " + AvError(code);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    decoder->_stream = av_find_best_stream(decoder->_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->_stream < 0 || codec == nullptr) {
        error = "no picture stream in video " + name;
        return nullptr;
    }
    AVStream* stream = decoder->_format->streams[decoder->_stream];
    decoder->_codec = avcodec_alloc_context3(codec);
    if (decoder->_codec == nullptr ||
        avcodec_parameters_to_context(decoder->_codec, stream->codecpar) < 0 ||
        avcodec_open2(decoder->_codec, codec, nullptr) < 0) {
        error = "cannot decode the pictures of video " + name;
        return nullptr;
    }
    decoder->_width = decoder->_codec->width;
    decoder->_height = decoder->_codec->height;
    if (decoder->_width <= 0 || decoder->_height <= 0) {
        error = "video " + name + " has no picture size";
        return nullptr;
    }
    decoder->_timeBase = av_q2d(stream->time_base);
    const AVRational rate = av_guess_frame_rate(decoder->_format, stream, nullptr);
    // A rate of 25/1 inverts to 0.04 s per picture. An unknown rate falls back to 30 pictures a
    // second, which also avoids dividing by zero.
    decoder->_frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
    decoder->_frame = av_frame_alloc();
    decoder->_packet = av_packet_alloc();
    if (decoder->_frame == nullptr || decoder->_packet == nullptr) {
        error = "out of memory opening video " + name;
        return nullptr;
    }
    return decoder;
}

// These FFmpeg calls accept null members, so a decoder abandoned halfway through Open can be
// destroyed too.
VideoDecoder::~VideoDecoder() {
    sws_freeContext(_scale);
    av_packet_free(&_packet);
    av_frame_free(&_frame);
    avcodec_free_context(&_codec);
    avformat_close_input(&_format);
}

// Feeds packets of the picture stream until the decoder gives a picture.
bool VideoDecoder::NextFrame(std::vector<std::uint8_t>& rgba, double& seconds) {
    while (true) {
        // Asks for a picture before sending anything, because one packet may yield several
        // pictures or none. EAGAIN means the codec needs more input, and only then does the loop
        // read on.
        const int received = avcodec_receive_frame(_codec, _frame);
        if (received == 0) {
            const std::int64_t pts = _frame->best_effort_timestamp;
            // With a time base of 1/90000, a timestamp of 180000 gives 2 s. A picture without a
            // timestamp is placed one nominal interval after the previous one.
            seconds =
                pts == AV_NOPTS_VALUE ? _lastSeconds + _frameSeconds : double(pts) * _timeBase;
            _lastSeconds = seconds;
            const bool converted = Convert(rgba);
            av_frame_unref(_frame);
            return converted;
        }
        // The normal end leaves the error text untouched, which is how a caller tells it from a
        // broken picture.
        if (received == AVERROR_EOF) {
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            _error = "broken picture: " + AvError(received);
            return false;
        }
        if (_draining) {
            return false;
        }
        const int read = av_read_frame(_format, _packet);
        if (read < 0) {
            _draining = true;
            // The null packet tells the codec that no more input follows. The loop then collects
            // the pictures it still holds back, until it reports the end of the stream.
            avcodec_send_packet(_codec, nullptr);
            continue;
        }
        if (_packet->stream_index == _stream) {
            const int sent = avcodec_send_packet(_codec, _packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(_packet);
                _error = "broken packet: " + AvError(sent);
                return false;
            }
        }
        // Also reached for packets of other streams, such as sound. The packet is reused, so its
        // data must be released before the next read.
        av_packet_unref(_packet);
    }
}

bool VideoDecoder::Rewind() {
    // If seeking within the picture stream fails, a second attempt seeks the whole file to a
    // position no later than 0. Only when both fail does the rewind fail.
    if (av_seek_frame(_format, _stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(_format, -1, INT64_MIN, 0, 0, 0) < 0) {
        _error = "cannot go back to the start of the video";
        return false;
    }
    // Drops pictures left from the old position and takes the codec out of its drained state;
    // without this it would go on reporting the end of the stream.
    avcodec_flush_buffers(_codec);
    _draining = false;
    _lastSeconds = 0.0;
    _error.clear();
    return true;
}

// The decoded picture as RGBA, flipped so that the first row is the bottom one.
bool VideoDecoder::Convert(std::vector<std::uint8_t>& rgba) {
    // The context is reused while the picture size and format stay the same and replaced when they
    // change. The target keeps the size found by Open, so a picture of another size is scaled to
    // it.
    _scale = sws_getCachedContext(_scale, _frame->width, _frame->height,
                                  AVPixelFormat(_frame->format), _width, _height, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (_scale == nullptr) {
        _error = "cannot convert the picture format";
        return false;
    }
    const std::size_t stride = std::size_t(_width) * 4;
    // For a 4 x 2 picture the stride is 16 and the buffer 32 bytes: the top row is written at
    // offset 16, the one below it at offset 0.
    rgba.resize(stride * std::size_t(_height));
    // Writing from the last row upwards with a negative stride flips the picture.
    std::uint8_t* planes[4] = {rgba.data() + stride * std::size_t(_height - 1), nullptr, nullptr,
                               nullptr};
    int strides[4] = {-int(stride), 0, 0, 0};
    sws_scale(_scale, _frame->data, _frame->linesize, 0, _frame->height, planes, strides);
    return true;
}

} // namespace engine
