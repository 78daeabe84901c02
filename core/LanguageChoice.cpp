/*
 * Turns the entries of a folder search into language offers by reading each file's header. Picks
 * the offer to apply at start from the stored file name or else the user's LANGID.
 */
#include "core/LanguageChoice.h"

#include "core/DelphiInt.h"
#include "core/Settings.h"

namespace stvx {
namespace {

// The low 10 bits of a LANGID hold its primary language.
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;

} // namespace

std::wstring LanguagePath(const std::wstring& fileName) {
    return LanguageFolder + L"\\" + fileName;
}

bool ReadLanguageOffer(IIniStore& ini, const std::wstring& fileName, TLanguageOffer& offer) {
    const std::wstring path = LanguagePath(fileName);
    // With an empty default, a file without the key gives 0 and is no offer.
    const int32_t id =
        StrToIntDef(ReadIniString(ini, LanguageSection, LanguageIDKey, L"", path), 0);
    const std::wstring caption = ReadIniString(ini, IniSection, MenuCaptionKey, L"", path);
    const auto langID = static_cast<uint16_t>(static_cast<uint32_t>(id) & 0xFFFF);
    // Only the low 16 bits count, so 0x10409 is offered as 0x0409 and 0x10000 is rejected.
    if (langID == 0 || caption.empty()) return false;
    offer = {fileName, langID, caption};
    return true;
}

std::vector<TLanguageOffer> LanguageOffers(IIniStore& ini, const std::vector<TFoundEntry>& found) {
    std::vector<TLanguageOffer> offers;
    for (const TFoundEntry& entry : found) {
        TLanguageOffer offer;
        if (!entry.Directory && ReadLanguageOffer(ini, entry.Name, offer))
            offers.push_back(std::move(offer));
    }
    return offers;
}

int ChooseLanguage(const std::vector<TLanguageOffer>& offers, const std::wstring& languageFile,
                   uint16_t userLangID) {
    int best = -1, fallback = -1;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        const TLanguageOffer& offer = offers[i];
        if (offer.FileName == languageFile) return i;
        // A later exact match overwrites an earlier one, while the fallback keeps the first. E.g.
        // user 0x0407 falls back to 0x0807.
        if (offer.LanguageID == userLangID)
            best = i;
        else if ((offer.LanguageID & kPrimaryLanguageMask) == (userLangID & kPrimaryLanguageMask) &&
                 fallback < 0)
            fallback = i;
    }
    return best >= 0 ? best : fallback;
}

} // namespace stvx
