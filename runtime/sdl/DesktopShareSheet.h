#pragma once
// The desktop's share sheet: a shared text or link goes to the clipboard under its subject; a
// shared picture is
// saved as a PNG file in the player's pictures folder (the XDG user folder, else the data
// folder) and, where a clipboard tool for pictures is installed, put on the clipboard too.
#include <string>

#include "runtime/ShareSheet.h"

namespace rt::sdl {

class DesktopShareSheet : public IShareSheet {
public:
    /// fallbackFolder receives the pictures when the player has no pictures folder.
    explicit DesktopShareSheet(std::string fallbackFolder);

    /// The pictures folder of the XDG user folders ($XDG_PICTURES_DIR, else user-dirs.dirs in
    /// the configuration folder); empty when none is set or it does not exist.
    static std::string PicturesFolder();
    /// The value of XDG_PICTURES_DIR in a user-dirs.dirs text, with $HOME put in; empty if none.
    static std::string PicturesFromUserDirs(const std::string& text, const std::string& home);
    /// What a shared text puts on the clipboard: the subject on a line of its own above the
    /// text (a mail's subject, a post's title), so nothing the game shares is lost on the way.
    static std::string ClipboardText(const std::string& text, const std::string& subject);

protected:
    ShareOutcome DoShareText(const std::string& text, const std::string& subject) override;
    ShareOutcome DoShareImage(const std::string& path, const std::string& message, const std::string& subject) override;

private:
    /// Hands the PNG file to a clipboard tool (wl-copy or xclip) when one is on the PATH.
    void CopyImageToClipboard(const std::string& path) const;
    std::string fallback;
};

}  // namespace rt::sdl
