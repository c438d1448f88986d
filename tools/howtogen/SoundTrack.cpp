/*
 * Keeps a list of what the game played and when, and later renders that list into one stereo
 * buffer. Play and PlayOneShot append cues stamped with the world's clock, and Stop fills in the
 * end of the cue its channel has open. Mix runs after the game has been played: it reads the
 * clips' WAV files, adds them up as floats and limits the sum to 16 bits.
 */
#include "tools/howtogen/SoundTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/World.h"

namespace veltrane::howtogen {
namespace {

/// The samples of a 16-bit PCM WAV as interleaved stereo; empty when unreadable.
std::vector<int16_t> ReadWav(const std::string& path, int& rate) {
    // A file that cannot be opened reads as no bytes and fails the size check below.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {};
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    int channels = 0, bits = 0;
    // Walks the chunks, each a 4-byte name and a 4-byte size before its body. A chunk that claims
    // more than the file holds ends the walk with an empty result.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (body + size > bytes.size()) break;
        // This has to come before the data chunk: bits stays 0 until then, and the data would be
        // passed over.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && bits == 16 && (channels == 1 || channels == 2)) {
            // 400 bytes make 100 frames in stereo and 200 in mono; mono samples are written to
            // both sides.
            const size_t frames = size / (2u * channels);
            std::vector<int16_t> out(frames * 2);
            for (size_t f = 0; f < frames; ++f) {
                const auto l = static_cast<int16_t>(u16(body + f * 2 * channels));
                const auto r = channels == 2 ? static_cast<int16_t>(u16(body + f * 4 + 2)) : l;
                out[f * 2] = l;
                out[f * 2 + 1] = r;
            }
            return out;
        }
        // Chunks are padded to an even length, so a size of 7 takes up 8 bytes.
        at = body + size + (size & 1);
    }
    return {};
}

}  // namespace

void SoundTrack::Play(int channel, const rt::AudioClip& clip, bool loop, float volume) {
    // Closes the cue still open on this channel, so it gets its stop time before the new one takes
    // its place.
    Stop(channel);
    // An index stays valid when cues grows and moves its elements; a pointer would not.
    open[channel] = cues.size();
    cues.push_back({world.Time(), -1, clip.name, volume, loop});
}

void SoundTrack::Stop(int channel) {
    auto it = open.find(channel);
    if (it == open.end()) return;
    cues[it->second].stop = world.Time();
    open.erase(it);
}

// Not entered in open, so a later Stop on the channel leaves it to play to its end.
void SoundTrack::PlayOneShot(int, const rt::AudioClip& clip, float volume) {
    cues.push_back({world.Time(), -1, clip.name, volume, false});
}

std::vector<int16_t> SoundTrack::Mix(const std::string& audioDir, double seconds, int& missing) const {
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> mix(frames * 2, 0.0f);
    std::map<std::string, std::vector<int16_t>> clips;
    missing = 0;
    for (const Cue& c : cues) {
        // Each clip is read once however often it plays, so missing counts clip names, not cues.
        auto [it, fresh] = clips.try_emplace(c.clip);
        if (fresh) {
            int rate = kRate;
            it->second = ReadWav(audioDir + "/" + c.clip + ".wav", rate);
            if (rate != kRate) it->second.clear();  // the game's clips are all made at one rate
            if (it->second.empty()) ++missing;
        }
        const std::vector<int16_t>& pcm = it->second;
        if (pcm.empty()) continue;
        const size_t clipFrames = pcm.size() / 2;
        const size_t from = static_cast<size_t>(c.start * kRate);
        // A recorded stop wins; otherwise a loop runs to the end of the mix and a single play
        // lasts for its clip's length.
        size_t to = c.stop >= 0 ? static_cast<size_t>(c.stop * kRate) : (c.loop ? frames : from + clipFrames);
        to = std::min(to, frames);
        // Music is kept under the effects, so the gestures' sounds stand out.
        const float gain = c.volume * (c.loop ? 0.45f : 1.0f) / 32768.0f;
        for (size_t f = from; f < to; ++f) {
            const size_t k = (f - from) % clipFrames;
            mix[f * 2] += pcm[k * 2] * gain;
            mix[f * 2 + 1] += pcm[k * 2 + 1] * gain;
        }
    }
    std::vector<int16_t> out(mix.size());
    // Loud sums bend towards the limit instead of wrapping: 0.5 becomes 14788 and 2.0 becomes
    // 30849, and no sum can exceed 32000.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::tanh(mix[i]) * 32000.0f));  // soft limit
    return out;
}

}  // namespace veltrane::howtogen
