#pragma once
// The text table of the interface and the current language. Loads the table at start, decides
// the language (the stored choice, else the device language, else English) and answers lookups.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "settings/Language.h"

namespace veltrane {

class LocalizationManager : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<LocalizationManager>& Instance(rt::World& world) {
        return rt::InstanceOf<LocalizationManager>(world);
    }
    /// The registered manager's current language; empty while there is none or before it starts.
    static std::string CurrentLanguage(rt::World& world);

    /// Name of the current language; empty until the manager has started.
    std::string currentLanguage;

    std::map<std::string, std::map<std::string, std::string>> languageItem;
    bool isReady = false;
    std::string missingTextString = "Localized text not found";
    /// A right-to-left language lays the interface out mirrored (World::SetMirroredLayout);
    /// off, every language keeps the left-to-right layout.
    bool mirrorRightToLeft = true;
    /// Folder holding "languageData.json"; authoring-time, the game's asset folder by default.
    std::string resourceFolder;

    /// The text of key in the current language; missingTextString for an unknown key.
    std::string GetLocalizedValue(const std::string& key) const;
    /// Makes language current and stores its name (flushed with the other settings).
    void SetLanguage(Language language);
    bool GetIsReady() const { return isReady; }
    /// The language named exactly so (case-sensitive); English for anything else.
    static Language MyLanguage(const std::string& language);

    /// Parses the table; a damaged table or entry is logged and left out. Returns the key count.
    size_t LoadTable(std::string_view jsonText);
    /// The table is tens of kilobytes; anything past this is not ours.
    static constexpr size_t kMaxTableBytes = 4u << 20;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadLocalizedText();
};

/// The localized text of key, through the registered manager; the missing-text message
/// when there is none.
std::string Localize(rt::World& world, const std::string& key);

/// pattern with every {i} replaced by args[i]; a placeholder without an argument stays as it is.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);

/// A date or a time ("2027-01-02 13:05") to put into a sentence: inside right-to-left text
/// its numbers would otherwise be laid out one by one from the right ("02-01-2027"). Marked
/// left to right on both sides (invisible marks), it keeps its own order in every language.
std::string KeptLeftToRight(const std::string& text);

}  // namespace veltrane
