// Applying a language file: the choice remembered, then the file's LANGID and message
// texts, then the texts of the six forms, the words of the server list that depend on the
// language, and the day names of the task editor in the language's locale.
#include <windows.h>

#include <algorithm>

#include "core/LanguageChoice.h"
#include "core/LanguageTexts.h"
#include "core/MessageTable.h"
#include "core/ServerRows.h"
#include "core/Settings.h"
#include "core/uTypes.h"
#include "ui/main/FormTexts.h"
#include "ui/dialogs/uAbout.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/dialogs/uOptions.h"
#include "ui/dialogs/uTaskScheduleList.h"
#include "ui/main/LangMenuItem.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

// The affinity button's marker shows the group's state and is no part of any language.
bool OwnServerDialogTexts(kit::Component& c, const TTextLookup& lookup) {
    if (&c != frmAddServer->btnProcessAffinity) return false;
    frmAddServer->SetAffinityButtonText(
        lookup(CaptionKeyOf(c.Name()), frmAddServer->AffinityButtonText()));
    return true;
}

// The day names come from the language's locale, not from the file.
bool OwnEditorTexts(kit::Component& c) {
    if (&c != frmEditTaskSchedule->cmbDayOfTheWeek) return false;
    frmEditTaskSchedule->FillDayNames(MAKELCID(LanguageID, SORT_DEFAULT));
    return true;
}

// Each language item keeps the caption its own file gives it.
bool OwnMainFormTexts(kit::Component& c) {
    return dynamic_cast<TLangMenuItem*>(&c) != nullptr;
}

} // namespace

void TfrmStavrix::ApplyLanguage(const std::wstring& fileName) {
    // The choice is remembered before the file is read at all.
    LanguageFile = fileName;
    SaveSettings();
    ReadLanguageMessages(Ini(), fileName);

    const std::wstring path = LanguagePath(fileName);
    const TTextLookup lookup = [&path](const std::wstring& key, const std::wstring& current) {
        return ReadIniString(Ini(), IniSection, key, current, path);
    };
    // A form that does not exist (in a test that builds only some) has nothing to translate.
    if (frmAddServer)
        ApplyFormTexts(*frmAddServer, ServerDialogTexts, lookup,
                       [&lookup](kit::Component& c) { return OwnServerDialogTexts(c, lookup); });
    if (frmOptions) ApplyFormTexts(*frmOptions, OptionsTexts, lookup);
    if (frmTaskScheduleList) ApplyFormTexts(*frmTaskScheduleList, TaskScheduleListTexts, lookup);
    if (frmEditTaskSchedule)
        ApplyFormTexts(*frmEditTaskSchedule, EditTaskScheduleTexts, lookup, OwnEditorTexts);
    if (frmAbout) ApplyFormTexts(*frmAbout, AboutTexts, lookup);
    ApplyFormTexts(*this, MainFormTexts, lookup, OwnMainFormTexts);
    ApplyLanguageToRows(lookup);
}

// The priority names and the paused rows' status words are the language's at once; the
// status words of watched servers wait for the check cycle to write them again.
void TfrmStavrix::ApplyLanguageToRows(const TTextLookup& lookup) {
    const int rows = std::min(lvServerList->RowCount(), ServerList ? ServerList->Count() : 0);
    for (int i = 0; i < rows; ++i) {
        const TServerRecord& server = *ServerList->Get(i);
        lvServerList->SetCell(
            i, colPriority,
            lookup(ItemKeyOf(L"cmbPriority", server.Priority), lvServerList->Cell(i, colPriority)));
        if (!server.Paused) continue;
        for (int column : {colProcessStatus, colNetworkStatus})
            if (lvServerList->Cell(i, column) != kEmptyCell)
                lvServerList->SetCell(i, column, MsgText(Msg::PausedMonitor));
    }
}

} // namespace stvx
