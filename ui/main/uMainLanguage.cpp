// The Language menu: the files offered at start, a click that applies one, and the
// language the program picks by itself once the settings are loaded.
#include <windows.h>

#include <vector>

#include "core/AppDir.h"
#include "core/LanguageChoice.h"
#include "core/MessageTable.h"
#include "core/SettingsOptions.h"
#include "platform/FolderSearchWin.h"
#include "ui/main/LangMenuItem.h"
#include "ui/main/uMain.h"

namespace stvx {

void TfrmStavrix::ScanLanguageFiles() {
    for (const TLanguageOffer& offer :
         LanguageOffers(Ini(), FindEntries(AppDir + LanguageFolder + L"\\*.ini")))
        AddLanguageItem(offer);
    // The placeholder only shows while no file is offered; it stays a component.
    if (menuLanguage->Count() > 1) menuLanguage->Delete(0);
}

void TfrmStavrix::AddLanguageMenuItem(const std::wstring& fileName) {
    TLanguageOffer offer;
    if (ReadLanguageOffer(Ini(), fileName, offer)) AddLanguageItem(offer);
}

void TfrmStavrix::AddLanguageItem(const TLanguageOffer& offer) {
    auto* item = Add<TLangMenuItem>(L"", menuLanguage, offer.Caption);
    item->FileName = offer.FileName;
    item->LanguageID = offer.LanguageID;
    item->OnClick = [this](kit::Component* sender) { LanguageMenuItemClick(sender); };
    menuLanguage->Append(item);
}

void TfrmStavrix::LanguageMenuItemClick(kit::Component* sender) {
    auto* item = dynamic_cast<TLangMenuItem*>(sender);
    // The current language again would only re-read its file.
    if (!item || item == FCurrentLanguageItem) return;
    ApplyLanguage(item->FileName);
    if (FCurrentLanguageItem) FCurrentLanguageItem->SetChecked(false);
    FCurrentLanguageItem = item;
    item->SetChecked(true);
}

void TfrmStavrix::ChooseLanguageAtStart() {
    std::vector<TLangMenuItem*> items;
    std::vector<TLanguageOffer> offers;
    for (int i = 0; i < menuLanguage->Count(); ++i)
        if (auto* item = dynamic_cast<TLangMenuItem*>(menuLanguage->Item(i))) {
            items.push_back(item);
            offers.push_back({item->FileName, item->LanguageID, item->Caption()});
        }
    const int chosen = ChooseLanguage(offers, LanguageFile, GetUserDefaultLangID());
    if (chosen >= 0) items[chosen]->Click();
}

} // namespace stvx
