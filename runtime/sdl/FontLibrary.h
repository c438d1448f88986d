#pragma once
// The game's font faces and their fallbacks, opened from the font folder at each pixel size.
//   "display": Comfortaa Bold (rounded; Latin and Cyrillic), falling back to Noto Sans Bold
//   "body":    Noto Sans Regular (or Bold), falling back to Noto Sans Arabic
// A text is set in the first face of its chain that has every one of its characters.
// A face's file is mapped, not read, the first time a text asks for it: a player who never
// sees Arabic never has its faces in memory, and of the others only the pages read count.
// Each face is opened once and set to the size asked for: every size of its own would keep its
// own copy of the face's shaping tables and glyphs.
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

namespace rt::sdl {

enum class FontStyle { Display, Body, BodyBold };

enum class Face { ComfortaaBold, NotoSans, NotoSansBold, NotoSansArabic, NotoSansArabicBold, Count };

enum class Script { Latin, Cyrillic, Arabic };

class FontLibrary {
public:
    FontLibrary();  // starts SDL_ttf (counted: every library ends it again)
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Finds the font files of the folder; false (with a log line per missing file) when a face
    /// is missing. The faces found are still used.
    bool Load(const std::string& fontDir);
    bool HasFace(Face f) const { return !files[static_cast<int>(f)].path.empty(); }
    /// The face's file is in memory (some text has needed it).
    bool Opened(Face f) const { return files[static_cast<int>(f)].data != nullptr; }

    /// The face the text is set in.
    Face Choose(FontStyle style, std::string_view utf8);
    /// The face at a pixel size (opened on first use), or null when the face is missing. The
    /// face has that size until the next Get of it at another one.
    TTF_Font* Get(Face face, int pixelSize);
    /// How many faces are open.
    size_t OpenCount() const;
    /// Every character of the text is in the face.
    bool Covers(Face face, std::string_view utf8);

    static FontStyle StyleOf(const std::string& fontName, bool bold);
    static Script ScriptOf(std::string_view utf8);
    static const char* FileName(Face f);
    /// Shaping settings for the text's script (direction and script tag).
    static void PrepareForScript(TTF_Font* font, Script script);

private:
    int Missing(Face face, std::string_view utf8);
    /// The face at whatever size it has (opened at `px` the first time).
    TTF_Font* Open(Face face, int px);
    std::vector<Face> Chain(FontStyle style) const;
    /// The face's bytes, mapped on the first call; null when the file cannot be mapped.
    const void* Bytes(Face face, size_t& size);
    struct FontFile {
        std::string path;  ///< empty: the face is missing
        void* data = nullptr;
        size_t size = 0;
        TTF_Font* font = nullptr;
        int px = 0;           ///< the size the font is set to
        bool failed = false;  ///< could not be opened: said once
    };
    FontFile files[static_cast<int>(Face::Count)];
};

/// Decodes UTF-8 one code point at a time (invalid bytes come out as U+FFFD).
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace rt::sdl
