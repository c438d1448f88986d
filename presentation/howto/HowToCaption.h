#pragma once
// The caption under the how-to-play video: the text of the chapter the video is in, in the
// player's language (one video serves every language). It follows the video's announced
// position and hands the chapter's key to the label's own localized text, which follows the
// language; nothing is compared frame by frame.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/VideoPlayer.h"

namespace veltrane {

class HowToCaption : public rt::Component {
public:
    rt::Ref<rt::VideoPlayer> video;

protected:
    void Awake() override;
    void Start() override;

private:
    void Follow(double position);
    rt::Subscription videoMoved;
};

}  // namespace veltrane
