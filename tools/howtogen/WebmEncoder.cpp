/*
 * Compresses pictures and sound with FFmpeg and muxes them into one file. Calls go in the order
 * Open, AddPicture for each picture, then Finish once. Both encoders feed Collect, which holds
 * their packets in memory, and the output file is not opened until Finish has encoded the sound.
 * Finish then writes the header, converts the packets' times and merges the two lists. The
 * destructor frees whatever was allocated, however far the calls got.
 */
#include "tools/howtogen/WebmEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace veltrane::howtogen {
namespace {

constexpr int kOpusRate = 48000;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

WebmEncoder::~WebmEncoder() { Release(); }

// Copes with a half-finished Open, because FFmpeg's free functions used here accept null pointers.
void WebmEncoder::Release() {
    for (auto* list : {&videoPackets, &audioPackets})
        for (AVPacket* p : *list) av_packet_free(&p);
    videoPackets.clear();
    audioPackets.clear();
    sws_freeContext(sws);
    sws = nullptr;
    av_frame_free(&picture);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (out) {
        // Freeing the format context does not close its file, so that is done first.
        if (out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
        out = nullptr;
    }
}

// Sets up muxer, encoders, streams and colour converter, but does not create the file yet. After a
// failure, the parts already made stay in the members until the destructor runs.
bool WebmEncoder::Open(const std::string& file, int w, int h, int fps, std::string& error) {
    path = file;
    width = w;
    height = h;
    int r = avformat_alloc_output_context2(&out, nullptr, "webm", file.c_str());
    if (r < 0 || !out) {
        error = "no WebM muxer: " + AvError(r);
        return false;
    }
    const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
    const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
    if (!vp9 || !opus) {
        error = "libavcodec lacks the libvpx-vp9 or libopus encoder";
        return false;
    }
    video = avcodec_alloc_context3(vp9);
    video->width = w;
    video->height = h;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, so a picture's timestamp is simply its number.
    video->time_base = {1, fps};
    video->framerate = {fps, 1};
    // A key frame at least every five seconds, which bounds how far a player has to decode after a
    // seek.
    video->gop_size = fps * 5;
    // libvpx treats crf as pure constant quality only when the bit rate is 0.
    video->bit_rate = 0;
    video->thread_count = 2;
    // Must be set before the encoder opens, so that its header data goes into the codec context,
    // where the muxer looks for it, and not into the packets.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Flat colours and slow motion compress well: constant quality at the fastest settings.
    av_opt_set(video->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(video->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(video->priv_data, "crf", 30, 0);
    av_opt_set_int(video->priv_data, "row-mt", 1, 0);
    // No look-ahead, so the encoder need not hold pictures back before giving out packets.
    av_opt_set_int(video->priv_data, "lag-in-frames", 0, 0);
    if ((r = avcodec_open2(video, vp9, nullptr)) < 0) {
        error = "VP9 encoder did not open: " + AvError(r);
        return false;
    }
    audio = avcodec_alloc_context3(opus);
    audio->sample_rate = kOpusRate;
    audio->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&audio->ch_layout, 2);
    audio->bit_rate = 64000;
    audio->time_base = {1, kOpusRate};
    if (out->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(audio, opus, nullptr)) < 0) {
        error = "Opus encoder did not open: " + AvError(r);
        return false;
    }
    videoStream = avformat_new_stream(out, nullptr);
    audioStream = avformat_new_stream(out, nullptr);
    // Copied after both encoders have opened, since opening fills in their header data.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = {fps, 1};
    audioStream->time_base = audio->time_base;

    picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = w;
    picture->height = h;
    if (av_frame_get_buffer(picture, 0) < 0) {
        error = "out of memory";
        return false;
    }
    // ARGB8888 is a 32-bit value, which a little-endian machine stores as the bytes B, G, R, A,
    // hence BGRA here.
    sws = sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return sws != nullptr;
}

// Sends one frame, then takes every packet that is ready; a null frame tells the encoder to give
// up what it still holds. Running out of packets is the normal end, reported as EAGAIN while more
// input is welcome and as EOF after a flush. The packets in the list are owned by this class and
// freed in Release.
bool WebmEncoder::Collect(AVCodecContext* codec, AVStream* stream, std::vector<AVPacket*>& into, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        AVPacket* p = av_packet_alloc();
        const int r = avcodec_receive_packet(codec, p);
        if (r < 0) {
            av_packet_free(&p);
            return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
        }
        p->stream_index = stream->index;  // times stay in the codec's units until the header is out
        into.push_back(p);
    }
}

bool WebmEncoder::AddPicture(const uint8_t* pixels, int pitch) {
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame its own buffer before it is overwritten.
    if (av_frame_make_writable(picture) < 0) return false;
    const uint8_t* src[1] = {pixels};
    const int srcStride[1] = {pitch};
    sws_scale(sws, src, srcStride, 0, height, picture->data, picture->linesize);
    picture->pts = pictures++;
    return Collect(video, videoStream, videoPackets, picture);
}

// Call it once, after the last picture: it flushes both encoders, and they take no frames after
// that.
bool WebmEncoder::Finish(const std::vector<int16_t>& stereo, int rate, std::string& error) {
    Collect(video, videoStream, videoPackets, nullptr);

    // The sound at Opus's rate, cut into the encoder's frames; the track lasts as long as the film.
    SwrContext* swr = nullptr;
    AVChannelLayout stereoLayout;
    av_channel_layout_default(&stereoLayout, 2);
    swr_alloc_set_opts2(&swr, &stereoLayout, AV_SAMPLE_FMT_S16, kOpusRate, &stereoLayout, AV_SAMPLE_FMT_S16, rate, 0,
                        nullptr);
    if (!swr || swr_init(swr) < 0) {
        error = "resampler did not start";
        swr_free(&swr);
        return false;
    }
    const int inFrames = static_cast<int>(stereo.size() / 2);
    // The resampler gives an upper bound in frames, and each frame is two samples.
    std::vector<int16_t> pcm(static_cast<size_t>(swr_get_out_samples(swr, inFrames) + 4096) * 2);
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(stereo.data())};
    int n = swr_convert(swr, dst, static_cast<int>(pcm.size() / 2), src, inFrames);
    swr_free(&swr);
    // A negative count means the conversion failed; it becomes 0, and the resize below then fills
    // the track with silence.
    pcm.resize(static_cast<size_t>(std::max(n, 0)) * 2);
    // 300 pictures at 30 per second make 480000 sound frames. The 64-bit product matters because
    // 32 bits would overflow from 44740 pictures on.
    const int filmFrames =
        static_cast<int>(static_cast<int64_t>(pictures) * kOpusRate * video->time_base.num / video->time_base.den);
    // Cuts a longer sound or pads a shorter one with silence.
    pcm.resize(static_cast<size_t>(filmFrames) * 2, 0);

    AVFrame* chunk = av_frame_alloc();
    const int frameSize = audio->frame_size > 0 ? audio->frame_size : 960;
    for (int at = 0; at < filmFrames; at += frameSize) {
        const int count = std::min(frameSize, filmFrames - at);
        chunk->format = AV_SAMPLE_FMT_S16;
        chunk->sample_rate = kOpusRate;
        chunk->nb_samples = frameSize;
        av_channel_layout_copy(&chunk->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(chunk, 0) < 0) break;
        auto* data = reinterpret_cast<int16_t*>(chunk->data[0]);
        // The last chunk is usually only partly filled, so the rest must be silence: with 2000
        // frames in chunks of 960, the third starts at 1920 and has 80 real ones.
        std::fill(data, data + frameSize * 2, int16_t{0});
        std::copy_n(pcm.data() + static_cast<size_t>(at) * 2, static_cast<size_t>(count) * 2, data);
        chunk->pts = at;
        Collect(audio, audioStream, audioPackets, chunk);
        // Drops the buffer and resets the frame's fields, which is why they are set again on each
        // pass.
        av_frame_unref(chunk);
    }
    av_frame_free(&chunk);
    Collect(audio, audioStream, audioPackets, nullptr);

    int r = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
        error = "cannot write " + path + ": " + AvError(r);
        return false;
    }
    if ((r = avformat_write_header(out, nullptr)) < 0) {
        error = "WebM header: " + AvError(r);
        return false;
    }
    // The muxer chose the streams' units with the header.
    for (AVPacket* p : videoPackets) av_packet_rescale_ts(p, video->time_base, videoStream->time_base);
    for (AVPacket* p : audioPackets) av_packet_rescale_ts(p, audio->time_base, audioStream->time_base);
    // Both tracks in order of time.
    size_t v = 0, a = 0;
    // Takes whichever track's next packet has the earlier decoding time, video on a tie, and the
    // remaining one once the other has run out.
    while (v < videoPackets.size() || a < audioPackets.size()) {
        const bool takeVideo =
            a >= audioPackets.size() ||
            (v < videoPackets.size() && av_compare_ts(videoPackets[v]->dts, videoStream->time_base,
                                                      audioPackets[a]->dts, audioStream->time_base) <= 0);
        AVPacket* p = takeVideo ? videoPackets[v++] : audioPackets[a++];
        // The muxer takes over the packet's data here; the emptied packet stays in its list for
        // Release to free.
        if ((r = av_interleaved_write_frame(out, p)) < 0) {
            error = "writing a packet: " + AvError(r);
            return false;
        }
    }
    if ((r = av_write_trailer(out)) < 0) {
        error = "WebM trailer: " + AvError(r);
        return false;
    }
    // Closed here so the file is complete when the caller renames it; the pointer becomes null, so
    // Release does not close it twice.
    avio_closep(&out->pb);
    return true;
}

}  // namespace veltrane::howtogen
