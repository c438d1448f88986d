#include "runtime/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/Log.h"

namespace rt::sdl {
namespace {
constexpr int kOneShotGroup = 1;
// Rounds to the nearest mixer step: 0.7 gives 89.6 + 0.5, cut to 90. The clamp matters below zero
// too, since the mixer takes a negative volume as a query and changes nothing.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The sound libraries under SDL print their own diagnostics while probing for a device (ALSA
// without a sound card fills the terminal); the game says what happened in one line instead.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text buffered before the switch still belongs on the real stderr.
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Without a saved copy stderr could not be restored, so it is then left as it is.
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Flushed while the descriptor still points at /dev/null, or the buffered noise would
        // appear after the restore.
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

// The main loop sleeps until an event: a sound that ends posts one, so the loop looks again
// whether the output may rest.
Uint32 soundEndedEvent = 0;
void SoundEnded(int) {
    SDL_Event e{};
    e.type = soundEndedEvent;
    SDL_PushEvent(&e);
}

bool OpenOutput() { return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

bool OpenMixer(std::string& error) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (!OpenOutput()) {
        error = std::string("audio device could not be opened: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

// The mixer has to be open before an SdlAudioDevice exists: its constructor allocates mixer
// channels and its destructor closes the mixer.
std::shared_ptr<IAudioDevice> CreateAudioDevice(const std::string& audioDir) {
    std::string error;
    if (!OpenMixer(error)) {
        Log::Info(error + "; playing silently");
        return std::make_shared<SilentAudioDevice>();
    }
    return std::make_shared<SdlAudioDevice>(audioDir);
}

SdlAudioDevice::SdlAudioDevice(std::string audioDir) : dir(std::move(audioDir)) {
    if (!soundEndedEvent) soundEndedEvent = SDL_RegisterEvents(1);
    SetUpChannels();
    if (dir.empty()) Log::Info("no audio folder: sounds stay silent");
}

void SdlAudioDevice::SetUpChannels() {
    Mix_AllocateChannels(mixerCount);
    Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotGroup);
    if (soundEndedEvent != static_cast<Uint32>(-1)) Mix_ChannelFinished(&SoundEnded);
}

bool SdlAudioDevice::Muted(int channel) const {
    auto it = loops.find(channel);
    return it != loops.end() && it->second.volume <= 0;
}

bool SdlAudioDevice::Sounding(int channel) const {
    if (channel == musicChannel) return Mix_PlayingMusic() != 0;
    auto it = mixerOf.find(channel);
    return it != mixerOf.end() && Mix_Playing(it->second) != 0;
}

bool SdlAudioDevice::Quiet() const {
    if (streams > 0) return false;
    // A loop turned all the way down (music at 0) plays nothing anyone hears.
    int muted = 0;
    for (const auto& [channel, loop] : loops)
        if (loop.volume <= 0 && channel != musicChannel && Sounding(channel)) ++muted;
    if (Mix_Playing(-1) > muted) return false;
    return Mix_PlayingMusic() == 0 || Muted(musicChannel);
}

int SdlAudioDevice::RestWhenQuiet() {
    if (!awake) return -1;
    if (!Quiet()) {
        quietSince = 0;
        return -1;  // a sound that ends posts an event: the loop asks again then
    }
    const uint64_t now = SDL_GetTicks64();
    if (quietSince == 0) quietSince = now;
    if (now - quietSince < static_cast<uint64_t>(restDelay)) return static_cast<int>(restDelay - (now - quietSince));
    // The streamed clip belongs to the output: it is opened again with the next loop.
    StopStream();
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    musicName.clear();
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    awake = false;
    quietSince = 0;
    return -1;
}

bool SdlAudioDevice::Wake() {
    quietSince = 0;
    if (awake) return true;
    const QuietStandardError quiet;
    if (!OpenOutput()) {
        Log::Error(std::string("the audio device could not be opened again: ") + Mix_GetError());
        return false;
    }
    // The same format as before: the decoded clips still fit it.
    SetUpChannels();
    awake = true;
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_ChannelFinished(nullptr);
    StopStream();
    if (music) Mix_FreeMusic(music);
    if (awake) Mix_HaltChannel(-1);
    if (silentChunk) Mix_FreeChunk(silentChunk);
    for (auto& [name, chunk] : chunks)
        if (chunk) Mix_FreeChunk(chunk);
    if (awake) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::PathOf(const std::string& name) const {
    if (dir.empty() || name.empty() || name.find("..") != std::string::npos) return {};
    // The compressed file first: a WAV left over from an older build must not shadow it.
    for (const char* ext : {".ogg", ".wav"}) {
        const std::string path = dir + "/" + name + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

Mix_Chunk* SdlAudioDevice::Load(const std::string& name) {
    if (auto it = chunks.find(name); it != chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string tried;
    if (const std::string path = PathOf(name); !path.empty()) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) tried = std::string(": ") + Mix_GetError();
    }
    if (!chunk) Log::Error("sound clip not found or unreadable: " + name + tried);
    // Failures are cached as null too, so a missing clip is looked up and logged once.
    chunks[name] = chunk;
    return chunk;
}

bool SdlAudioDevice::Stream(int channel, const std::string& name, float volume) {
    if (name != musicName || !music) {
        StopStream();
        if (music) Mix_FreeMusic(music);
        music = nullptr;
        musicName = name;
        const std::string path = PathOf(name);
        if (!path.empty()) music = Mix_LoadMUS(path.c_str());
        if (!music) return false;  // decoded as a clip instead, which reports what is wrong
    }
    Mix_HaltChannel(MixerChannel(channel));
    musicChannel = channel;
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music, -1);
    if (held) Mix_PauseMusic();
    return true;
}

void SdlAudioDevice::StopStream() {
    if (musicChannel) Mix_HaltMusic();
    // 0 means no channel holds the music, which stays loaded for a replay.
    musicChannel = 0;
}

bool SdlAudioDevice::Preload(const std::string& clipName) { return Load(clipName) != nullptr; }

int SdlAudioDevice::OpenChannel() {
    const int id = next++;
    MixerChannel(id);
    return id;
}

int SdlAudioDevice::MixerChannel(int channel) {
    // Channels opened on another device before this one was wired in are taken on here.
    if (auto it = mixerOf.find(channel); it != mixerOf.end()) return it->second;
    int mixer;
    if (!freeMixer.empty()) {
        mixer = freeMixer.back();
        freeMixer.pop_back();
    } else {
        mixer = mixerCount++;
        if (awake) Mix_AllocateChannels(mixerCount);  // else as the output opens again
    }
    if (awake) Mix_GroupChannel(mixer, -1);
    mixerOf[channel] = mixer;
    next = std::max(next, channel + 1);
    return mixer;
}

void SdlAudioDevice::CloseChannel(int channel) {
    loops.erase(channel);
    if (channel == musicChannel) StopStream();
    auto it = mixerOf.find(channel);
    if (it == mixerOf.end()) return;
    if (awake) Mix_HaltChannel(it->second);
    freeMixer.push_back(it->second);
    mixerOf.erase(it);
}

void SdlAudioDevice::Play(int channel, const AudioClip& clip, bool loop, float volume) {
    if (loop)
        loops[channel] = {clip.name, volume};
    else
        loops.erase(channel);
    if (!Wake()) return;
    if (loop && (musicChannel == 0 || musicChannel == channel) && Stream(channel, clip.name, volume)) return;
    if (channel == musicChannel) StopStream();
    const int mixer = MixerChannel(channel);
    Mix_Chunk* chunk = Load(clip.name);
    if (!chunk) {
        Mix_HaltChannel(mixer);
        return;
    }
    Mix_Volume(mixer, MixVolume(volume));
    Mix_PlayChannel(mixer, chunk, loop ? -1 : 0);
    if (held) Mix_Pause(mixer);
}

void SdlAudioDevice::SetHeld(bool on) {
    if (held == on) return;
    held = on;
    if (!awake) return;  // nothing plays; what starts later starts held
    // A video's own pause is a flag its effect reads, so resuming every channel keeps it.
    if (on) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlAudioDevice::Stop(int channel) {
    loops.erase(channel);
    if (!awake) return;
    if (channel == musicChannel) StopStream();
    if (auto it = mixerOf.find(channel); it != mixerOf.end()) Mix_HaltChannel(it->second);
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
    if (auto it = loops.find(channel); it != loops.end()) {
        it->second.volume = volume;
        // A muted loop let go while resting starts again when it is turned up.
        if (volume > 0 && (!awake || !Sounding(channel))) {
            const std::string clip = it->second.clip;
            Play(channel, AudioClip{clip}, true, volume);
            return;
        }
    }
    if (!awake) return;  // every sound sets its volume as it starts
    if (channel == musicChannel) Mix_VolumeMusic(MixVolume(volume));
    Mix_Volume(MixerChannel(channel), MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    if (!awake) return Muted(channel);  // a muted loop still plays, as far as the game knows
    return Sounding(channel) || Muted(channel);
}

void SdlAudioDevice::PlayOneShot(int, const AudioClip& clip, float volume) {
    if (held || !Wake()) return;
    Mix_Chunk* chunk = Load(clip.name);
    if (!chunk) return;
    int mixer = Mix_GroupAvailable(kOneShotGroup);
    if (mixer < 0) mixer = Mix_GroupOldest(kOneShotGroup);
    if (mixer < 0) return;
    Mix_Volume(mixer, MixVolume(volume));
    Mix_PlayChannel(mixer, chunk, 0);
}

class MixerStream : public IAudioStream {
public:
    MixerStream(SdlAudioDevice& d, int id, int m, AudioPull p, int ch)
        : device(d), channel(id), mixer(m), pull(std::move(p)), channels(ch) {
        Mix_RegisterEffect(mixer, &MixerStream::Effect, nullptr, this);
        ++device.streams;
    }
    ~MixerStream() override {
        // Unregistering takes the audio lock, so no pull is running once it returns.
        Mix_UnregisterEffect(mixer, &MixerStream::Effect);
        --device.streams;
        device.CloseChannel(channel);
    }
    void SetVolume(float volume) override { Mix_Volume(mixer, MixVolume(volume)); }
    void SetPaused(bool on) override {
        // The flag holds even where the mixer would not pause (it takes a pause in the first
        // millisecond after it opened for none).
        paused = on;
        if (on || device.held)
            Mix_Pause(mixer);
        else
            Mix_Resume(mixer);
    }

private:
    static void Effect(int, void* stream, int len, void* self) {
        auto* s = static_cast<MixerStream*>(self);
        if (s->paused) {
            std::memset(stream, 0, static_cast<size_t>(len));
            return;
        }
        // `len` is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
        const int frames = len / static_cast<int>(sizeof(int16_t)) / s->channels;
        s->pull(static_cast<int16_t*>(stream), frames);
    }
    SdlAudioDevice& device;
    int channel, mixer;
    AudioPull pull;
    int channels;
    // Written by SetPaused and read on the audio thread. Starting true keeps `pull` from being
    // called before SetPaused(false).
    std::atomic<bool> paused{true};
};

std::unique_ptr<IAudioStream> SdlAudioDevice::OpenStream(AudioPull pull, AudioStreamFormat& format) {
    if (!Wake()) return nullptr;
    int rate = 0, channels = 0;
    Uint16 sampleFormat = 0;
    if (!Mix_QuerySpec(&rate, &sampleFormat, &channels) || sampleFormat != AUDIO_S16SYS || channels < 1) {
        Log::Info("the audio device does not take 16-bit samples: videos play without sound");
        return nullptr;
    }
    if (!silentChunk) {
        silence.assign(static_cast<size_t>(4096) * channels * sizeof(int16_t), 0);
        silentChunk = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
        if (!silentChunk) return nullptr;
    }
    const int id = OpenChannel();
    const int mixer = MixerChannel(id);
    format = {rate, channels};
    auto stream = std::make_unique<MixerStream>(*this, id, mixer, std::move(pull), channels);
    Mix_PlayChannel(mixer, silentChunk, -1);
    stream->SetPaused(true);
    return stream;
}

}  // namespace rt::sdl
