#pragma once
// The caption under the how-to-play video: the text of the chapter the video is in, in the
// player's language (one video serves every language), following the language live.
#include <string>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/VideoPlayer.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class HowToCaption : public rt::Component {
public:
    rt::Ref<rt::VideoPlayer> video;

protected:
    void Update() override;

private:
    std::string shownText;
};

}  // namespace veltrane
