/*
 * Builds a small MP4 in one call. WriteVideo opens the muxer and encoder, then repaints one reused
 * YUV frame for each picture and hands it to Drain, which moves finished packets into the file.
 * After the last picture a Drain with a null frame flushes the encoder, and only then is the
 * trailer written. A single ok flag carries a failed setup or picture past the remaining steps to
 * the shared cleanup.
 */
#pragma once

// Writes a tiny MPEG-4 video for the tests with FFmpeg's own encoder: every picture one flat
// colour, so a decoded pixel can be checked.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_video {

struct Yuv {
    std::uint8_t y, u, v;
};
// Limited-range BT.601 values: 81, 90, 240 decodes to nearly pure red, and 41, 240, 110 to nearly
// pure blue.
inline constexpr Yuv RED{81, 90, 240};
inline constexpr Yuv BLUE{41, 240, 110};

namespace detail {
// Sends one picture and writes whatever packets are ready, which may be none. A null frame tells
// the encoder that no more input follows, so it gives up what it still holds.
inline bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream,
                  AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) {
        { return false; }
    }
    AVPacket* packet = av_packet_alloc();
    // A nonzero result ends the loop both when the encoder wants another picture and when a flush
    // is complete.
    while (avcodec_receive_packet(codec, packet) == 0) {
        packet->duration = 1; // one picture, so the file's edit list keeps the last one
        // The muxer may choose a finer time base when the header is written. With 1/10240, picture
        // 3 at 10 fps moves from 3 to 3072; the duration is set first so that it is scaled too.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves it blank, so the same packet can be
        // filled again.
        av_interleaved_write_frame(format, packet);
    }
    av_packet_free(&packet);
    return true;
}
} // namespace detail

// `frames` pictures at `fps`; the first half in `first`, the rest in `second`.
inline bool WriteVideo(const std::filesystem::path& file, int width, int height, int frames,
                       int fps, Yuv first = RED, Yuv second = BLUE) {
    const std::string name = file.string();
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", name.c_str()) < 0) {
        { return false; }
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    bool ok = stream != nullptr && codec != nullptr;
    if (ok) {
        codec->width = width;
        codec->height = height;
        // One tick is one picture, which lets the loop index serve as the timestamp.
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = 5;
        codec->bit_rate = 200000;
        // MP4 keeps the codec headers in the file header, and the encoder must know this before it
        // is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            { codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER; }
        }
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    ok = ok && avio_open(&format->pb, name.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still refer to the previous picture's buffer; this gives the frame a
        // buffer of its own before it is repainted.
        ok = av_frame_make_writable(frame) >= 0;
        // Integer division: of 10 pictures 0 to 4 get the first colour, of 5 only 0 and 1, and a
        // single picture gets the second.
        const Yuv colour = i < frames / 2 ? first : second;
        for (int row = 0; row < height; ++row) {
            {
                // Rows are linesize bytes apart, which can be more than the width because of
                // padding.
                std::memset(frame->data[0] + row * frame->linesize[0], colour.y,
                            std::size_t(width));
            }
        }
        // 4:2:0 chroma has half the size both ways, 16 by 8 for a 32 by 16 picture, so width and
        // height should be even.
        for (int row = 0; row < height / 2; ++row) {
            std::memset(frame->data[1] + row * frame->linesize[1], colour.u,
                        std::size_t(width / 2));
            std::memset(frame->data[2] + row * frame->linesize[2], colour.v,
                        std::size_t(width / 2));
        }
        frame->pts = i;
        ok = ok && detail::Drain(codec, format, stream, frame);
    }
    if (ok) {
        detail::Drain(codec, format, stream, nullptr);
        av_write_trailer(format);
    }
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the format context does not close its file, so that comes first; pb is null when the
    // file was never opened.
    if (format->pb != nullptr) {
        { avio_closep(&format->pb); }
    }
    avformat_free_context(format);
    return ok;
}

} // namespace testing_video
