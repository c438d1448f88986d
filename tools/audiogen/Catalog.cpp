#include "tools/audiogen/Catalog.h"

#include <system_error>

#include "tools/audiogen/Music.h"
#include "tools/audiogen/OggVorbisFile.h"
#include "tools/audiogen/SoundEffects.h"
#include "tools/audiogen/WavFile.h"

namespace audiogen {

const std::vector<Clip>& Catalog() {
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> all{
            {"music_menu.ogg", MusicSampleRate, true, [] { return MenuSong().RenderLoop(); }},
            {"music_game.ogg", MusicSampleRate, true, [] { return GameSong().RenderLoop(); }},
        };
        for (int n = 1; n <= 9; ++n)
            all.push_back(
                {"number_" + std::to_string(n) + ".wav", EffectSampleRate, false, [n] { return NumberSound(n); }});
        for (const SoundEffect& e : SoundEffects())
            all.push_back({"sfx_" + e.name + ".wav", EffectSampleRate, false, e.render});
        return all;
    }();
    return clips;
}

bool GenerateAll(const std::filesystem::path& dir, std::ostream& log) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log << "cannot create " << dir.string() << ": " << error.message() << '\n';
        return false;
    }
    for (const Clip& clip : Catalog()) {
        const std::filesystem::path path = dir / clip.fileName;
        // Music ships compressed; the short clips stay PCM, ready to play without decoding.
        const bool ogg = path.extension() == ".ogg";
        const Signal samples = clip.render();
        if (!(ogg ? WriteOggVorbis(path, samples, 1, clip.sampleRate) : WriteWav(path, samples, 1, clip.sampleRate))) {
            log << "cannot write " << path.string() << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace audiogen
