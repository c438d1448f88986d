#include "runtime/sdl/FontLibrary.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "runtime/Log.h"

namespace rt::sdl {

// Needs i < s.size() and moves i on by at least one byte, so loops over broken text still end.
// Bytes C3 A9: the lead gives extra 1 and the bits 3, then 3 * 64 + 0x29 = 0xE9.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is left unread, so the next call takes it as the start of a
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

namespace {
bool IsArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x052F; }
// Characters a face need not have: spaces, line breaks and invisible joiners.
bool Ignorable(char32_t c) { return c <= 0x20 || c == 0xA0 || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF; }
}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) Log::Error(std::string("text rendering could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (FontFile& f : files) {
        if (f.font) TTF_CloseFont(f.font);
        if (f.data) munmap(f.data, f.size);
    }
    TTF_Quit();
}

const char* FontLibrary::FileName(Face f) {
    switch (f) {
        case Face::ComfortaaBold: return "Comfortaa-Bold.ttf";
        case Face::NotoSans: return "NotoSans-Regular.ttf";
        case Face::NotoSansBold: return "NotoSans-Bold.ttf";
        case Face::NotoSansArabic: return "NotoSansArabic-Regular.ttf";
        case Face::NotoSansArabicBold: return "NotoSansArabic-Bold.ttf";
        case Face::Count: break;
    }
    return "";
}

bool FontLibrary::Load(const std::string& dir) {
    bool all = true;
    for (int i = 0; i < static_cast<int>(Face::Count); ++i) {
        const std::string path = dir + "/" + FileName(static_cast<Face>(i));
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
            Log::Error("font missing: " + path);
            all = false;
            continue;
        }
        files[i].path = path;
    }
    return all;
}

const void* FontLibrary::Bytes(Face face, size_t& size) {
    FontFile& f = files[static_cast<int>(face)];
    if (!f.data && !f.path.empty()) {
        const int fd = open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) f.data = p, f.size = static_cast<size_t>(st.st_size);
        }
        const int err = errno;
        if (fd >= 0) close(fd);
        if (!f.data) {
            Log::Error("font could not be read: " + f.path + ": " + std::strerror(err));
            f.path.clear();  // missing from now on: said once
        }
    }
    size = f.size;
    return f.data;
}

FontStyle FontLibrary::StyleOf(const std::string& fontName, bool bold) {
    if (fontName == "display") return FontStyle::Display;
    return bold ? FontStyle::BodyBold : FontStyle::Body;
}

Script FontLibrary::ScriptOf(std::string_view s) {
    bool cyrillic = false;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, i);
        // One Arabic character settles the script at once, whereas Cyrillic waits for the end,
        // since Arabic may still follow. Empty text or digits alone give Latin.
        if (IsArabic(c)) return Script::Arabic;
        cyrillic = cyrillic || IsCyrillic(c);
    }
    return cyrillic ? Script::Cyrillic : Script::Latin;
}

// The settings stay on the font, and Get hands the same font out again, so each case sets both
// values, left-to-right ones included.
void FontLibrary::PrepareForScript(TTF_Font* font, Script script) {
    switch (script) {
        case Script::Arabic:
            TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
            TTF_SetFontScriptName(font, "Arab");
            break;
        case Script::Cyrillic:
            TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, "Cyrl");
            break;
        case Script::Latin:
            TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, "Latn");
            break;
    }
}

std::vector<Face> FontLibrary::Chain(FontStyle style) const {
    switch (style) {
        case FontStyle::Display: return {Face::ComfortaaBold, Face::NotoSansBold, Face::NotoSansArabicBold};
        case FontStyle::BodyBold: return {Face::NotoSansBold, Face::NotoSansArabicBold, Face::NotoSans};
        case FontStyle::Body: break;
    }
    return {Face::NotoSans, Face::NotoSansArabic, Face::NotoSansBold};
}

TTF_Font* FontLibrary::Open(Face face, int px) {
    FontFile& f = files[static_cast<int>(face)];
    if (f.font || f.failed) return f.font;
    size_t size = 0;
    if (const void* bytes = Bytes(face, size)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
        f.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (f.font) {
            TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
            f.px = px;
        } else {
            Log::Error(std::string("font could not be opened: ") + FileName(face) + ": " + TTF_GetError());
        }
    }
    f.failed = !f.font;
    return f.font;
}

TTF_Font* FontLibrary::Get(Face face, int px) {
    TTF_Font* font = Open(face, px);
    FontFile& f = files[static_cast<int>(face)];
    if (font && f.px != px) {
        if (TTF_SetFontSize(font, px) == 0)
            f.px = px;
        else
            Log::Error(std::string("font could not be sized: ") + FileName(face) + ": " + TTF_GetError());
    }
    return font;
}

size_t FontLibrary::OpenCount() const {
    size_t n = 0;
    for (const FontFile& f : files) n += f.font != nullptr;
    return n;
}

int FontLibrary::Missing(Face face, std::string_view s) {
    // Whether a glyph is there does not depend on the size: the face stays at the one it has.
    TTF_Font* font = Open(face, 32);
    int missing = 0;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, i);
        if (!Ignorable(c) && (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))) ++missing;
    }
    return missing;
}

bool FontLibrary::Covers(Face face, std::string_view s) { return HasFace(face) && Missing(face, s) == 0; }

Face FontLibrary::Choose(FontStyle style, std::string_view s) {
    // Nothing covers it all (mixed scripts): the face with the fewest gaps.
    Face best = Chain(style).front();
    int bestMissing = -1;
    for (Face f : Chain(style)) {
        if (!HasFace(f)) continue;
        const int m = Missing(f, s);
        if (m == 0) return f;
        // The strict comparison leaves ties to the earlier face: gaps of 5, 2 and 2 choose the
        // second. If no face is present, the front of the chain is returned and Get may yield null
        // for it.
        if (bestMissing < 0 || m < bestMissing) best = f, bestMissing = m;
    }
    return best;
}

}  // namespace rt::sdl
