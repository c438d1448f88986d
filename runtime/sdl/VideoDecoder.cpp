/*
 * A worker thread reads and decodes one file while callers take pictures by a clock and the audio
 * thread pulls sound. ReadOne hands each packet to its decoder, then DrainVideo and DrainAudio
 * move the results into the picture queue and the sound ring. The mutex guards the queue, the
 * spare pictures and the flags; audioMutex guards the ring. Callers use wake to rouse the worker,
 * and the worker uses arrived to report a picture or the end. Once Open has started the worker,
 * only it calls into FFmpeg until Close has joined it.
 */
#include "runtime/sdl/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace rt::sdl {
namespace {

constexpr int kMaxSide = 4096;
constexpr double kRingSeconds = 2.0;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The count is shared by all decoders, so pictures of different videos never carry the same
// serial. It starts at 1, which leaves 0 free to mean no picture yet.
uint64_t NextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

AVCodecContext* OpenDecoder(AVFormatContext* format, int stream, std::string& error) {
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    int r = avcodec_parameters_to_context(ctx, par);
    if (r >= 0) {
        ctx->thread_count = 2;
        r = avcodec_open2(ctx, codec, nullptr);
    }
    if (r < 0) {
        error = std::string("decoder ") + codec->name + " did not open: " + AvError(r);
        // This also sets ctx to null, so the return below reports the failure.
        avcodec_free_context(&ctx);
    }
    return ctx;
}

}  // namespace

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Open(const std::string& path, int audioRate, int audioChannels, std::string& error) {
    // Closing first lets one object open several files in turn.
    Close();
    // The player reports in the game's own log; FFmpeg's notes on damaged data stay quiet.
    av_log_set_level(AV_LOG_FATAL);
    // Only local files: the name must never reach out to the network or another protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
        error = AvError(r);
        format = nullptr;
        return false;
    }
    if ((r = avformat_find_stream_info(format, nullptr)) < 0) {
        error = AvError(r);
        Close();
        return false;
    }
    videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream < 0) {
        error = "no pictures in the file";
        Close();
        return false;
    }
    if (!(videoCodec = OpenDecoder(format, videoStream, error))) {
        Close();
        return false;
    }
    width = videoCodec->width;
    height = videoCodec->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size out of range: " + std::to_string(width) + "x" + std::to_string(height);
        Close();
        return false;
    }
    const AVStream* vs = format->streams[videoStream];
    videoTimeBase = av_q2d(vs->time_base);
    // Without a usable average rate frameDuration keeps its value, 1/30 second by default.
    if (vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0) frameDuration = 1.0 / av_q2d(vs->avg_frame_rate);
    // The container's length is in microseconds (12500000 gives 12.5 seconds); the stream's own
    // length, in its time base, is the fallback.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
        duration = static_cast<double>(vs->duration) * videoTimeBase;

    if (audioRate > 0 && audioChannels > 0) {
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
        std::string audioError;
        // Sound is optional: if its decoder or the resampler fails, audioCodec ends up null and
        // the video opens without sound.
        if (audioStream >= 0 && (audioCodec = OpenDecoder(format, audioStream, audioError))) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, audioChannels);
            if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, audioRate, &audioCodec->ch_layout,
                                    audioCodec->sample_fmt, audioCodec->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0) {
                swr_free(&swr);
                avcodec_free_context(&audioCodec);
            }
            av_channel_layout_uninit(&outLayout);
        }
        if (audioCodec) {
            outRate = audioRate;
            outChannels = audioChannels;
            // At 48000 Hz in stereo this is 2 * 48000 * 2 = 192000 samples.
            ring.assign(static_cast<size_t>(kRingSeconds * audioRate) * audioChannels, 0);
        }
    }
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) {
        error = "out of memory";
        Close();
        return false;
    }
    quit = running = seekRequested = endOfFile = false;
    // The thread starts last, when everything it reads is in place. It then sleeps until
    // SetRunning or Rewind gives it work.
    worker = std::thread(&VideoDecoder::Run, this);
    return true;
}

void VideoDecoder::Close() {
    if (worker.joinable()) {
        {
            // The flag changes under the lock so that the worker cannot miss the wake-up between
            // testing its condition and falling asleep.
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        worker.join();
    }
    // The worker has to be joined by now, as it uses all of these. The free calls accept null and
    // reset the pointers, so a half-finished Open can be undone here too.
    sws_freeContext(sws);
    sws = nullptr;
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&videoCodec);
    avcodec_free_context(&audioCodec);
    if (format) avformat_close_input(&format);
    videoStream = audioStream = -1;
    queue.clear();
    ring.clear();
    ringRead = ringFill = 0;
}

void VideoDecoder::SetRunning(bool on) {
    {
        std::lock_guard lock(mutex);
        running = on;
    }
    wake.notify_all();
}

// Callers see an empty queue and a zero sound position at once; the seek itself is left to the
// worker, the only thread that may touch the file.
void VideoDecoder::Rewind() {
    {
        std::lock_guard lock(mutex);
        for (auto& pic : queue) spare.push_back(std::move(pic));
        queue.clear();
        endOfFile = false;
        endTime = 0;
        readError.clear();
        seekRequested = true;
    }
    {
        std::lock_guard lock(audioMutex);
        ringRead = ringFill = 0;
        audioFramesPlayed = 0;
    }
    wake.notify_all();
}

void VideoDecoder::Run() {
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // Quitting and seeking do not depend on running, so a paused video can still be
            // rewound. The queue's bound is tested between packets only, and draining the decoder
            // at the end of the file may put more pictures in.
            wake.wait(lock, [this] {
                return quit || seekRequested || (running && !endOfFile && queue.size() < kQueueFrames);
            });
            if (quit) return;
            if (seekRequested) {
                seekRequested = false;
                // SeekToStart takes the same mutex, which is not recursive, so it must be released
                // first.
                lock.unlock();
                SeekToStart();
                continue;
            }
        }
        if (!ReadOne()) {
            {
                std::lock_guard lock(mutex);
                // This keeps the worker asleep until a rewind clears it.
                endOfFile = true;
            }
            arrived.notify_all();
        }
    }
}

bool VideoDecoder::ReadOne() {
    const int r = av_read_frame(format, packet);
    if (r < 0) {
        // The end of the file is the normal way out. Any other code is kept as the read error, the
        // first one winning, and ends the reading as well.
        if (r != AVERROR_EOF) {
            std::lock_guard lock(mutex);
            if (readError.empty()) readError = AvError(r);
        }
        // What the decoders still hold comes out now.
        avcodec_send_packet(videoCodec, nullptr);
        // The null packet puts the decoder into draining mode; it takes no new packets until
        // SeekToStart flushes it.
        DrainVideo();
        if (audioCodec) {
            avcodec_send_packet(audioCodec, nullptr);
            DrainAudio();
        }
        return false;
    }
    AVCodecContext* target = packet->stream_index == videoStream                   ? videoCodec
                             : (audioCodec && packet->stream_index == audioStream) ? audioCodec
                                                                                   : nullptr;
    // Packets of other streams, such as subtitles, have no target and are dropped.
    if (target) {
        const int sent = avcodec_send_packet(target, packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            // A damaged packet: skipped, the rest still plays.
            std::lock_guard lock(mutex);
            if (readError.empty()) readError = AvError(sent);
        }
        if (target == videoCodec)
            DrainVideo();
        else
            DrainAudio();
    }
    av_packet_unref(packet);
    return true;
}

void VideoDecoder::DrainVideo() {
    while (avcodec_receive_frame(videoCodec, frame) == 0) {
        PushPicture(*frame);
        av_frame_unref(frame);
    }
}

void VideoDecoder::PushPicture(const AVFrame& f) {
    // The size is checked again for each picture because it can change within a stream, after the
    // check in Open.
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) return;
    std::unique_ptr<VideoFrame> pic;
    {
        // Only taking the spare picture needs the lock. The copying below runs without it, so
        // TakeDue does not wait for it.
        std::lock_guard lock(mutex);
        if (!spare.empty()) {
            pic = std::move(spare.back());
            spare.pop_back();
        }
    }
    if (!pic) pic = std::make_unique<VideoFrame>();
    // Chroma planes have half the size rounded up, so an odd edge keeps its colour: 853 x 480
    // gives 427 x 240.
    const int w = f.width, h = f.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    pic->width = w;
    pic->height = h;
    pic->y.resize(static_cast<size_t>(w) * h);
    pic->u.resize(static_cast<size_t>(cw) * ch);
    pic->v.resize(static_cast<size_t>(cw) * ch);
    uint8_t* dst[4] = {pic->y.data(), pic->u.data(), pic->v.data(), nullptr};
    int stride[4] = {w, cw, cw, 0};
    if (f.format == AV_PIX_FMT_YUV420P) {
        // The decoder's rows may be padded; the copy packs them to exactly w and cw bytes, which
        // VideoTextures relies on as its pitch.
        av_image_copy_plane(dst[0], stride[0], f.data[0], f.linesize[0], w, h);
        av_image_copy_plane(dst[1], stride[1], f.data[1], f.linesize[1], cw, ch);
        av_image_copy_plane(dst[2], stride[2], f.data[2], f.linesize[2], cw, ch);
    } else {
        // The converter is reused until the size or pixel format changes.
        sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(f.format), w, h, AV_PIX_FMT_YUV420P,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return;
        sws_scale(sws, f.data, f.linesize, 0, h, dst, stride);
    }
    const int64_t ts = f.best_effort_timestamp;
    const AVStream* vs = format->streams[videoStream];
    const int64_t start = vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0;
    std::lock_guard lock(mutex);
    // Times count from the stream's own start: with a time base of 1/90000, a start of 9000 and a
    // timestamp of 12000 the picture is due at 3000 / 90000 = 0.033 seconds. A picture without a
    // timestamp follows where the last one ends.
    pic->time = ts != AV_NOPTS_VALUE ? static_cast<double>(ts - start) * videoTimeBase : endTime;
    pic->serial = NextSerial();
    endTime = std::max(endTime, pic->time + frameDuration);
    queue.push_back(std::move(pic));
    arrived.notify_all();
}

void VideoDecoder::WaitForPicture(double seconds) {
    std::unique_lock lock(mutex);
    // A decoder that is already stopped or at its end returns at once, since no picture would come
    // to end the wait.
    arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                     [this] { return !queue.empty() || endOfFile || !running || quit; });
}

void VideoDecoder::DrainAudio() {
    while (avcodec_receive_frame(audioCodec, frame) == 0) {
        // This is an upper bound that includes samples the resampler still holds; swr_convert
        // returns the real number.
        const int room = swr_get_out_samples(swr, frame->nb_samples);
        if (room > 0) {
            resampled.resize(static_cast<size_t>(room) * outChannels);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(resampled.data())};
            const int n =
                swr_convert(swr, out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            if (n > 0) {
                std::lock_guard lock(audioMutex);
                // A full ring drops the newest sound rather than stalling the pictures.
                const size_t samples = std::min(static_cast<size_t>(n) * outChannels, ring.size() - ringFill);
                // The write position follows from the read position and the fill: in a ring of 10
                // with ringRead 7 and ringFill 5 it is 12 % 10 = 2.
                size_t at = (ringRead + ringFill) % ring.size();
                for (size_t i = 0; i < samples; ++i) {
                    ring[at] = resampled[i];
                    if (++at == ring.size()) at = 0;
                }
                ringFill += samples;
            }
        }
        av_frame_unref(frame);
    }
}

void VideoDecoder::PullAudio(int16_t* out, int frames) {
    const size_t want = static_cast<size_t>(std::max(frames, 0)) * std::max(outChannels, 1);
    size_t got = 0;
    {
        std::lock_guard lock(audioMutex);
        if (!ring.empty()) {
            got = std::min(want, ringFill);
            for (size_t i = 0; i < got; ++i) {
                out[i] = ring[ringRead];
                if (++ringRead == ring.size()) ringRead = 0;
            }
            ringFill -= got;
        }
    }
    // The rest of the request becomes silence: if 1024 samples are wanted and 600 are there, the
    // last 424 are zero.
    std::fill(out + got, out + want, int16_t{0});
    audioStarved = got < want;
    // Only decoded sound counts, not the silence, so AudioPosition stands still while the ring is
    // empty. In the stereo case above it moves on by 300 frames, not 512.
    if (outChannels > 0) audioFramesPlayed += static_cast<int64_t>(got / outChannels);
}

double VideoDecoder::AudioPosition() const {
    return outRate > 0 ? static_cast<double>(audioFramesPlayed.load()) / outRate : 0;
}

void VideoDecoder::SeekToStart() {
    // Stream -1 means the target is in FFmpeg's global time units, and the backward flag asks for
    // a key frame at or before it.
    const int r = av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD);
    // Flushing drops pictures held from the old position and ends the draining mode left by the
    // end of the file.
    avcodec_flush_buffers(videoCodec);
    if (audioCodec) {
        avcodec_flush_buffers(audioCodec);
        // Initialising the resampler again discards the old sound it still buffers.
        swr_init(swr);
    }
    {
        std::lock_guard lock(mutex);
        // Rewind has emptied the queue already, but the worker may have been in the middle of a
        // packet and queued an old picture since. The ring is emptied again below for the same
        // reason.
        for (auto& pic : queue) spare.push_back(std::move(pic));
        queue.clear();
        endTime = 0;
        readError = r < 0 ? "cannot go back to the start: " + AvError(r) : std::string();
        // After a failed seek the file counts as ended, so the worker does not go on from the old
        // position.
        endOfFile = r < 0;
    }
    std::lock_guard lock(audioMutex);
    ringRead = ringFill = 0;
    audioFramesPlayed = 0;
}

int VideoDecoder::TakeDue(double clock, VideoFrame& into) {
    int got = 0;
    {
        std::lock_guard lock(mutex);
        // The small margin lets a picture through when rounding puts its time just past the clock.
        // With pictures at 0.00, 0.04 and 0.08 and a clock of 0.05, two are taken and the one at
        // 0.04 is left in `into`.
        while (!queue.empty() && queue.front()->time <= clock + 1e-6) {
            std::unique_ptr<VideoFrame> pic = std::move(queue.front());
            queue.pop_front();
            // The swap moves buffers instead of copying pixels; what `into` held before goes to
            // the spare list for PushPicture to fill.
            std::swap(into, *pic);
            spare.push_back(std::move(pic));
            ++got;
        }
    }
    // The queue has room again, so the worker may go on decoding.
    if (got) wake.notify_all();
    return got;
}

bool VideoDecoder::Finished() const {
    std::lock_guard lock(mutex);
    // A read under way during Rewind can still set endOfFile before the seek runs; testing
    // seekRequested keeps that from looking like the end.
    return endOfFile && queue.empty() && !seekRequested;
}

double VideoDecoder::EndTime() const {
    std::lock_guard lock(mutex);
    return endTime;
}

std::string VideoDecoder::ReadError() const {
    std::lock_guard lock(mutex);
    return readError;
}

}  // namespace rt::sdl
