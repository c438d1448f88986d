#pragma once
// The how-to-play video's chapters: when each starts and ends, and the key of its caption in
// the text table. The video is made from this timeline at build time (tools/howtogen), and
// the instructions screen shows the captions over it in the player's language, so one video
// serves every language.
#include <array>

namespace veltrane::howto {

struct Chapter {
    double start, end;  // seconds into the video
    const char* captionKey;
};

inline constexpr std::array<Chapter, 6> kChapters{{
    {0.0, 5.5, "drag_hint"},
    {5.5, 11.0, "howto_merge"},
    {11.0, 18.5, "howto_cascade"},
    {18.5, 25.0, "turn_hint"},
    {25.0, 31.0, "howto_refill"},
    {31.0, 35.0, "how_to_step_5"},
}};
inline constexpr double kLength = 35.0;
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kWidth = 432, kHeight = 768;
/// The video's file name in the game's video folder.
inline constexpr const char* kFileName = "howto.webm";

/// The caption key at a time of the video; null past the end.
inline const char* CaptionAt(double t) {
    for (const Chapter& c : kChapters)
        if (t >= c.start && t < c.end) return c.captionKey;
    return nullptr;
}

}  // namespace veltrane::howto
