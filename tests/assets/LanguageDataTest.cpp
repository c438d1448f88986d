// Checks on the text table shipped with the game (assets/languageData.json).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

// These are the member names inside each entry of the table. The size of the list is also the
// number of members an entry must have, so a new language has to be added here and to every entry
// together.
const std::vector<std::string> kLanguages = {
    "English", "French", "German", "Spanish", "Portuguese", "Russian", "Arabic", "Turkish", "Ukrainian",
};

// Without VELTRANE_SOURCE_DIR the path is relative to the working directory, so the tests must
// then be run from the folder that holds assets.
std::string TablePath() {
    const char* root = std::getenv("VELTRANE_SOURCE_DIR");
    return std::string(root ? root : ".") + "/assets/languageData.json";
}

// A file that cannot be opened gives an empty string and no error, which is why the first test
// checks for an empty text before it parses.
std::string ReadTableText() {
    std::ifstream in(TablePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed once; a parse failure leaves a discarded value, which the first test reports.
const json& Table() {
    // The false keeps the parser from throwing. A discarded value is not an object, so the tests
    // that first assert is_object() stop there and do not go on with a broken table.
    static const json table = json::parse(ReadTableText(), nullptr, false);
    return table;
}

// Returns a set, so neither order nor repetition counts: "{1} of {0}, {1}" and "{0}/{1}" both give
// {0} and {1}. Only digits between braces match.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(LanguageData, IsAJsonObjectWithoutDuplicateKeys) {
    const std::string text = ReadTableText();
    ASSERT_FALSE(text.empty()) << "cannot read " << TablePath();

    // A hand-edited table can repeat a key; the parser would silently keep the last one.
    std::vector<std::set<std::string>> open;
    std::vector<std::string> duplicates;
    // Keeps one set of keys for each object being read, the innermost last. The start of an object
    // pushes a set, its end pops it, and a key goes into the top one. So "English" may occur in
    // every entry but not twice in the same one.
    json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty()) {
            const auto key = parsed.get<std::string>();
            if (!open.back().insert(key).second) duplicates.push_back(key);
        }
        // True keeps the value in the result; false would make the parser drop it.
        return true;
    };
    // Parsed afresh, because Table() is read without a callback and has already lost any repeated
    // key.
    const json table = json::parse(text, watch, false);

    ASSERT_FALSE(table.is_discarded()) << "languageData.json is not valid JSON";
    ASSERT_TRUE(table.is_object());
    EXPECT_FALSE(table.empty());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(duplicates.empty()) << "repeated key: " << duplicates.front();
}

TEST(LanguageData, EveryKeyCarriesExactlyTheNineLanguages) {
    ASSERT_TRUE(Table().is_object());
    for (const auto& [key, entry] : Table().items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(entry.is_object());
        // The count and the loop below work together: nine members, with all nine names found,
        // leave no room for an extra or misspelt language.
        EXPECT_EQ(entry.size(), kLanguages.size());
        for (const auto& language : kLanguages) {
            ASSERT_TRUE(entry.contains(language)) << "missing " << language;
            const json& value = entry.at(language);
            ASSERT_TRUE(value.is_string()) << language;
            const auto text = value.get<std::string>();
            EXPECT_FALSE(text.empty()) << language;
            // A text of blanks alone gives npos, not 0, and fails here too. For an empty text the
            // check of the end would pass, since size() - 1 wraps round to npos, so emptiness is
            // checked on its own above.
            EXPECT_EQ(text.find_first_not_of(" \t\n"), 0u) << language << " starts with a blank";
            EXPECT_EQ(text.find_last_not_of(" \t\n"), text.size() - 1) << language << " ends with a blank";
        }
    }
}

// Works one way only: the table may hold more keys than this list, but each key listed must be
// there. A key the game starts to use is guarded only once it is added here.
TEST(LanguageData, HoldsEveryKeyTheGameAsksFor) {
    ASSERT_TRUE(Table().is_object());
    const std::vector<std::string> required = {
        // Looked up by name by the game's logic.
        "easy",
        "normal",
        "hard",
        "yesText",
        "noText",
        "rotation_is_not_enabled",
        "noVideo",
        // Menus and general.
        "game_title",
        "play",
        "choose_difficulty",
        "greeting",
        "settings",
        "back",
        "close",
        "ok",
        "cancel",
        "yes",
        "no",
        "home",
        "restart",
        "restart_confirm",
        "how_to_play",
        "leaderboard",
        "achievements",
        "share",
        "invite_friends",
        "contact_us",
        "feedback",
        "rate_us",
        "more_games",
        "loading",
        "version_label",
        "quit",
        // Game screen.
        "score",
        "best",
        "rotations_left",
        "new_best",
        "game_over",
        "final_score",
        "play_again",
        "go_home",
        "no_moves",
        "achievement_unlocked",
        "achievement_run",
        "turn_hint",
        "drag_hint",
        // Settings.
        "music",
        "sound",
        "night_mode",
        "day_mode",
        "language",
        "choose_language",
        // Rewarded video.
        "watch_video",
        "watch",
        "no_thanks",
        "video_reward",
        "video_countdown",
        "video_skip_warning",
        "ad_label",
        // Sign-in.
        "sign_in_title",
        "enter_name",
        "name_hint",
        "name_too_short",
        "sign_in",
        "signing_in",
        "sign_in_failed",
        "welcome_back",
        // Leaderboard and achievements.
        "top_players",
        "rank",
        "player",
        "your_rank",
        "no_scores_yet",
        "offline",
        "achievements_title",
        "achievement_locked",
        "achievement_earned",
        // Consent, rating, version check.
        "consent_title",
        "consent_text",
        "consent_agree",
        "consent_refuse",
        "privacy_policy",
        "rate_title",
        "rate_text",
        "rate_now",
        "rate_later",
        "rate_never",
        "update_available",
        "update_now",
        "later",
        // Sharing and contact.
        "share_text",
        "invite_text",
        "email_subject",
        "email_body",
        "share_screenshot",
        // How to play.
        "how_to_play_title",
        "how_to_step_1",
        "how_to_step_2",
        "how_to_step_3",
        "how_to_step_4",
        "how_to_step_5",
        "how_to_video",
        "howto_merge",
        "howto_cascade",
        "howto_refill",
    };
    for (const auto& key : required) {
        // A check that does not stop the test, so one run names all the missing keys.
        EXPECT_TRUE(Table().contains(key)) << "missing key " << key;
    }
}

TEST(LanguageData, PlaceholdersMatchTheEnglishText) {
    ASSERT_TRUE(Table().is_object());
    for (const auto& [key, entry] : Table().items()) {
        // Entries of the wrong shape are passed over, as the test of the nine languages reports
        // them. The contains() call must come first, because [] on a const object may not be used
        // with a missing key.
        if (!entry.is_object() || !entry.contains("English") || !entry["English"].is_string()) continue;
        const auto english = Placeholders(entry["English"].get<std::string>());
        for (const auto& language : kLanguages) {
            if (!entry.contains(language) || !entry[language].is_string()) continue;
            // A placeholder that is lost or misnumbered would leave the player without the value:
            // "{0} of {1}" translated with {0} and {2} gives a different set and fails.
            EXPECT_EQ(Placeholders(entry[language].get<std::string>()), english) << key << " / " << language;
        }
    }
}

TEST(LanguageData, TranslationsDifferFromEnglish) {
    ASSERT_TRUE(Table().is_object());
    // Names and words that are genuinely the same in a language.
    const std::map<std::string, std::set<std::string>> sameAsEnglish = {
        {"game_title", {kLanguages.begin(), kLanguages.end()}},
        {"ok", {"French", "German", "Portuguese"}},
        {"no", {"Spanish"}},
        {"version_label", {"French", "German"}},
        {"combo", {"French", "Spanish", "Portuguese"}},
        {"month_4", {"German"}},
        {"month_8", {"German"}},
        {"month_9", {"German"}},
        {"month_11", {"German"}},
        {"weekday_1", {"German"}},
        {"weekday_5", {"German"}},
        {"weekday_6", {"French", "German"}},
    };
    for (const auto& [key, entry] : Table().items()) {
        if (!entry.is_object() || !entry.contains("English") || !entry["English"].is_string()) continue;
        const auto english = entry["English"].get<std::string>();
        const auto allowed = sameAsEnglish.find(key);
        for (const auto& language : kLanguages) {
            if (language == "English" || !entry.contains(language)) continue;
            if (allowed != sameAsEnglish.end() && allowed->second.count(language)) continue;
            EXPECT_NE(entry[language], english) << key << " / " << language << " is left in English";
        }
    }
}

// An Arabic text is drawn with the Arabic face alone, which has no ×, ·, … or +: such a
// character would show as a box. Latin letters are left to names (the game's name).
TEST(LanguageData, ArabicTextsUseOnlyCharactersTheArabicFaceDraws) {
    ASSERT_TRUE(Table().is_object());
    // Accepts the Arabic blocks and their presentation forms, ASCII digits and letters, the
    // no-break space, the angle quotes, the zero-width characters, direction marks and hyphens
    // from 200B to 2011, and the punctuation listed last. A plus sign fits none of these and gives
    // false. The ranges must be kept in step with the face.
    auto drawn = [](char32_t c) {
        return (c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) ||
               (c >= 0xFE70 && c <= 0xFEFC) || (c >= '0' && c <= '9') || c == 0xA0 || c == 0xAB || c == 0xBB ||
               (c >= 0x200B && c <= 0x2011) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               std::u32string_view(U" \n!,-.:{}").find(c) != std::u32string_view::npos;
    };
    for (const auto& [key, entry] : Table().items()) {
        if (!entry.is_object() || !entry.contains("Arabic") || !entry["Arabic"].is_string()) continue;
        const auto text = entry["Arabic"].get<std::string>();
        for (size_t i = 0; i < text.size();) {
            // UTF-8 decoding of one code point.
            const auto lead = static_cast<unsigned char>(text[i]);
            // The lead byte alone gives the number of bytes: below 0x80 one, below 0xE0 two, below
            // 0xF0 three, otherwise four.
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The shifted mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. For the bytes D8 A7, D8 gives 0x18, and the loop makes it 0x18 * 64 +
            // 0x27 = 0x627, an Arabic letter.
            char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
            // The second condition keeps a sequence cut off at the end of the text from being read
            // past it.
            for (size_t k = 1; k < length && i + k < text.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            EXPECT_TRUE(drawn(c)) << key << ": U+" << std::hex << static_cast<uint32_t>(c) << " has no glyph";
            // Moves on by whole characters, so in well-formed text `i` stands on a lead byte at
            // each pass.
            i += length;
        }
    }
}

}  // namespace
