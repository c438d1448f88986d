#pragma once
// The device's share sheet: hands a text, a link or a picture to whatever the player shares
// with. On a phone that is the system's sheet; on the desktop the clipboard and the pictures
// folder. Every share raises `shared` with its outcome, so a screen can tell the player where
// the text or the picture went.
#include <string>

#include "runtime/EventChannel.h"

namespace rt {

struct ShareOutcome {
    enum class Kind {
        Failed,  ///< nothing was handed over
        Copied,  ///< the text is on the clipboard
        Saved,   ///< the picture was saved as `place` (and put on the clipboard where possible)
        Sent,    ///< a system sheet took it
    };
    Kind kind = Kind::Failed;
    /// Where it went: the saved file's path; empty otherwise.
    std::string place;
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;

    /// Shares a text or a link under a subject (the subject titles a mail or a post).
    ShareOutcome ShareText(const std::string& text, const std::string& subject) {
        ShareOutcome outcome = DoShareText(text, subject);
        shared.Invoke(outcome);
        return outcome;
    }
    /// Shares the picture in the PNG file at path, with a message and a subject.
    ShareOutcome ShareImage(const std::string& path, const std::string& message, const std::string& subject) {
        ShareOutcome outcome = DoShareImage(path, message, subject);
        shared.Invoke(outcome);
        return outcome;
    }

    EventChannel<const ShareOutcome&> shared;

protected:
    virtual ShareOutcome DoShareText(const std::string& text, const std::string& subject) = 0;
    virtual ShareOutcome DoShareImage(const std::string& path, const std::string& message,
                                      const std::string& subject) = 0;
};

}  // namespace rt
