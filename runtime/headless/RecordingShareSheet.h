#pragma once
// The share sheet of tests: records what was handed over and answers as the desktop would
// (texts copied, pictures saved where they are).
#include <string>
#include <vector>

#include "runtime/ShareSheet.h"

namespace rt {

class RecordingShareSheet : public IShareSheet {
public:
    struct Share {
        bool image = false;
        std::string text;     ///< the shared text, or the picture's path
        std::string message;  ///< pictures only
        std::string subject;
    };
    std::vector<Share> shares;

protected:
    ShareOutcome DoShareText(const std::string& text, const std::string& subject) override {
        shares.push_back({false, text, {}, subject});
        return {ShareOutcome::Kind::Copied, {}};
    }
    ShareOutcome DoShareImage(const std::string& path, const std::string& message,
                              const std::string& subject) override {
        shares.push_back({true, path, message, subject});
        return {ShareOutcome::Kind::Saved, path};
    }
};

}  // namespace rt
