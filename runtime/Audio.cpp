#include "runtime/Audio.h"

#include "runtime/World.h"

namespace rt {

void AudioSource::Awake() {
    channel = GetWorld().Audio().OpenChannel();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    GetWorld().Audio().Stop(channel);
    GetWorld().Audio().CloseChannel(channel);
}

void AudioSource::SetVolume(float v) {
    // Clamped to 0..1, so 1.7 is stored as 1.
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (channel) GetWorld().Audio().SetVolume(channel, volume);
}

void AudioSource::Play() {
    if (clip && channel) GetWorld().Audio().Play(channel, *clip, loop, volume);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
    if (oneShot && channel) GetWorld().Audio().PlayOneShot(channel, *oneShot, volume);
}

}  // namespace rt
