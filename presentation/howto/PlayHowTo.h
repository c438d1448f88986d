#pragma once
// The controls of the how-to-play video panel: prepares the video when the panel opens and
// starts it, plays and pauses it, shows the play button exactly while the video is not
// playing, and gives the instructions back when the panel closes. While the panel is open the
// interface surface draws through the camera, so the picture shows among the controls; it
// goes back to drawing on top of everything when the video ends or the panel closes.
// Sits on the object that carries the video player; the video's sound follows the game's
// sound volume.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/VideoPlayer.h"
#include "runtime/ui/Canvas.h"

namespace veltrane {

class PlayHowTo : public rt::Component {
public:
    rt::Ref<rt::GameObject> playButton;
    /// Found on this object by PrepareVideoPanel.
    rt::Ref<rt::VideoPlayer> videoPlayer;
    rt::Ref<rt::Canvas> myCanvas;
    rt::Ref<rt::GameObject> instructionsPanel;

    void PrepareVideoPanel();
    void SetCanvas();
    void PlayPause();
    void HideVideoPanel();
    void EndReached(rt::VideoPlayer* source);

protected:
    void Update() override;

private:
    void SetMode(rt::RenderMode mode);
    rt::Subscription endSub;
};

}  // namespace veltrane
