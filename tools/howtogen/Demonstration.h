#pragma once
// Films a demonstration game: the real game screen, its rules and its renderer, played by a
// script on the simulated clock, a hand showing each gesture. Every picture drawn off-screen
// goes to the encoder; the sounds the game plays go to the sound track.
#include <memory>
#include <string>

#include "core/screen/GameScreen.h"
#include "runtime/Math.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "tools/howtogen/SoundTrack.h"
#include "tools/howtogen/WebmEncoder.h"

namespace veltrane::howtogen {

class Demonstration {
public:
    Demonstration(WebmEncoder& encoder, int width, int height);
    ~Demonstration();

    /// Plays the whole script; false when the renderer or the encoder failed.
    bool Film();
    const SoundTrack& Sound() const { return *sound; }
    /// Also writes every `everySeconds`-th picture as a PNG into folder (for looking at).
    void KeepStills(std::string folder, double everySeconds) {
        stillsFolder = std::move(folder);
        stillsEvery = everySeconds;
    }

private:
    // Steps of the film; each keeps the pictures coming at the film's rate.
    void Step(int frames = 1);
    void HoldUntil(double seconds);
    void Catch();
    void ShowHand(bool shown);
    void PlaceHand(rt::Vec2 fingertip, bool pressed);
    void MoveHand(rt::Vec2 to, double seconds);
    void DragDeck(int deck, int x, int y, double seconds);
    void TapDeck(int deck);

    // The scene of a chapter.
    void SetBoard(std::initializer_list<std::array<int, 3>> cells);
    void SetDeck(int deck, int type, std::vector<int> values);
    void Settle();

    rt::Vec2 At(rt::GameObject* o) const;
    rt::Vec2 CellAt(int x, int y) const;

    WebmEncoder& encoder;
    rt::TestWorld tw;
    rt::sdl::OffscreenRenderer out;
    std::shared_ptr<SoundTrack> sound;
    GameScreen screen;
    rt::Ref<rt::GameObject> hand;
    rt::Vec2 fingertip{540, 300};
    double start = 0;
    int pictures = 0;
    bool ok = true;
    std::string stillsFolder;
    double stillsEvery = 0;
};

}  // namespace veltrane::howtogen
