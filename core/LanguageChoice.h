// Language files: ini files in the folder "Languages" beside the program, each offered in
// the Language menu when its header makes it one, and the language picked by itself at
// start. A language file is outside input: anything it holds is only ever read as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SettingsStore.h"

namespace stvx {

inline const std::wstring LanguageFolder = L"Languages";
inline const std::wstring LanguageSection = L"Language";
inline const std::wstring LanguageIDKey = L"LanguageID";
inline const std::wstring MenuCaptionKey = L"Menu_Caption";

// A language file's path relative to the program folder.
std::wstring LanguagePath(const std::wstring& fileName);

// One entry of the folder search, in the order the file system reports it.
struct TFoundEntry {
    std::wstring Name; // without folder
    bool Directory = false;
};

// A file that the Language menu offers.
struct TLanguageOffer {
    std::wstring FileName;   // without folder, as the search found it
    uint16_t LanguageID = 0; // low 16 bits of its [Language] LanguageID
    std::wstring Caption;    // its [STVX] Menu_Caption
};

// The offer of one file, or false when the file is no language file: the low 16 bits of
// its LanguageID are 0 (or it has no integer there), or its Menu_Caption is empty.
bool ReadLanguageOffer(IIniStore& ini, const std::wstring& fileName, TLanguageOffer& offer);

// The offers among the entries of a search of "Languages\*.ini", in search order;
// directories are passed over.
std::vector<TLanguageOffer> LanguageOffers(IIniStore& ini, const std::vector<TFoundEntry>& found);

// The offer to apply at start, or -1 for none: the file named `languageFile` (case
// counts); else the last whose LANGID is the user's; else the first of the user's primary
// language.
int ChooseLanguage(const std::vector<TLanguageOffer>& offers, const std::wstring& languageFile,
                   uint16_t userLangID);

} // namespace stvx
