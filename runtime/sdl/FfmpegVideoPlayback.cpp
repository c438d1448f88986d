#include "runtime/sdl/FfmpegVideoPlayback.h"

#include <cmath>

#include "runtime/Log.h"
#include "runtime/sdl/FilmModule.h"

namespace rt::sdl {
namespace {
/// Beyond this the pictures jump to the sound's clock.
constexpr double kMaxDrift = 0.12;
}  // namespace

FfmpegVideoPlayback::FfmpegVideoPlayback(std::shared_ptr<IAudioDevice> audio) : audioDevice(std::move(audio)) {}

FfmpegVideoPlayback::~FfmpegVideoPlayback() {
    // sound is declared before decoder and would be destroyed after it, while its callback still
    // uses the decoder.
    sound.reset();  // no pull reaches the decoder after this
}

bool FfmpegVideoPlayback::Prepare(const std::string& file) {
    if (prepared && file == path) return true;
    sound.reset();
    prepared = playing = atEnd = shown = errorReported = false;
    clock = 0;
    nextDue = 0;
    framesShown = 0;
    path = file;
    std::string error;
    if (!decoder) decoder = NewFilmDecoder(error);
    if (!decoder) {
        failed = true;
        Log::Error("video could not be opened: " + file + ": " + error);
        return false;
    }
    AudioStreamFormat format;
    if (audioDevice)
        sound = audioDevice->OpenStream([this](int16_t* out, int frames) { decoder->PullAudio(out, frames); }, format);
    if (!decoder->Open(file, sound ? format.rate : 0, sound ? format.channels : 0, error)) {
        sound.reset();
        failed = true;
        Log::Error("video could not be opened: " + file + ": " + error);
        return false;
    }
    if (sound && !decoder->HasAudio()) sound.reset();
    if (sound) sound->SetVolume(volume);
    failed = false;
    prepared = true;
    return true;
}

void FfmpegVideoPlayback::SetRunning(bool on) {
    decoder->SetRunning(on);
    if (sound) sound->SetPaused(!on);
}

void FfmpegVideoPlayback::Play() {
    if (playing) return;
    if (!prepared && !failed && !Prepare(path)) failed = true;
    playing = true;
    if (failed) return;  // reaches its end on the next Advance
    if (atEnd) {
        decoder->Rewind();
        clock = 0;
        nextDue = 0;
        framesShown = 0;
        atEnd = false;
    }
    SetRunning(true);
}

void FfmpegVideoPlayback::Pause() {
    if (!playing) return;
    playing = false;
    if (prepared) SetRunning(false);
}

void FfmpegVideoPlayback::Stop() {
    playing = false;
    if (!prepared) return;
    SetRunning(false);
    decoder->Rewind();
    clock = 0;
    nextDue = 0;
    framesShown = 0;
    atEnd = false;
    shown = false;
}

void FfmpegVideoPlayback::SetVolume(float v) {
    volume = v;
    if (sound) sound->SetVolume(v);
}

bool FfmpegVideoPlayback::Advance(float deltaTime) {
    if (!playing) return false;
    if (failed) {
        playing = false;
        return true;
    }
    clock += deltaTime;
    if (sound && !decoder->AudioStarved()) {
        const double heard = decoder->AudioPosition();
        if (std::fabs(heard - clock) > kMaxDrift) clock = heard;
    }
    int taken = decoder->TakeDue(clock, current);
    if (!taken && clock >= nextDue && !decoder->Finished()) {
        decoder->WaitForPicture(decodeWait);
        taken = decoder->TakeDue(clock, current);
    }
    if (taken) {
        nextDue = current.time + decoder->FrameDuration() - 1e-4;
        shown = true;
        framesShown += taken;
    }
    if (!decoder->Finished() || clock < decoder->EndTime()) return false;
    // The last picture stays up: the video rests at its end until played again.
    playing = false;
    atEnd = true;
    SetRunning(false);
    if (const std::string error = decoder->ReadError(); !error.empty() && !errorReported) {
        errorReported = true;
        Log::Error("video damaged, it ended early: " + path + ": " + error);
    }
    return true;
}

}  // namespace rt::sdl
