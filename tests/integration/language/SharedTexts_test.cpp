// What one entry of a language file reaches beyond one component: every component of
// that name on every form and the server list's rows, the affinity button's marker over
// several languages, and the day names of the language's locale.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "core/ServerRows.h"
#include "core/uTypes.h"
#include "tests/integration/language/LanguageFixture.h"
#include "tests/support/win/ListViewText.h"
#include "ui/dialogs/uAbout.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/dialogs/uOptions.h"
#include "ui/dialogs/uTaskScheduleList.h"

namespace stvx::test {
namespace {

// Reads the control's own cells, so the test sees the words actually shown in the window.
std::vector<std::wstring> RowCells(int row) {
    // Asked of the control: what the window shows, not the program's copy.
    const HWND lv = Forms().lvServerList->Handle();
    return {ControlCellText(lv, row, stvx::colPriority),
            ControlCellText(lv, row, stvx::colProcessStatus),
            ControlCellText(lv, row, stvx::colNetworkStatus)};
}

// Two of the three rows are High. They show the new Items[1] text while the Real Time row keeps
// its word, so Items[1] reaches the rows by priority.
TEST_F(LanguageTest, OneEntryServesEveryComponentOfItsName) {
    AddRows({{stvx::spHigh, false, {L"High", L"Normal", L"Normal"}},
             {stvx::spRealTime, false, {L"Real Time", L"-", L"-"}},
             {stvx::spHigh, true, {L"High", L"Paused Monitor", L"Paused Monitor"}}});
    Write(L"shared.ini", {},
          {{L"btnOK.Caption", L""},
           {L"btnCancel.Caption", L"Zur\u00FCck"},
           {L"cmbPriority.Items[1]", L"Erh\u00F6ht"}});
    Forms().ApplyLanguage(L"shared.ini");

    // An empty value still counts as an entry. It blanks the OK button of every form, including
    // the About form's btnOk.
    for (kit::Button* ok :
         {stvx::frmAddServer->btnOK, stvx::frmOptions->btnOK, stvx::frmTaskScheduleList->btnOK,
          stvx::frmEditTaskSchedule->btnOK, stvx::frmAbout->btnOk})
        EXPECT_EQ(ok->Caption(), L"") << "an empty entry blanks " << ok->Owner()->ClassName();
    for (kit::Button* cancel :
         {stvx::frmAddServer->btnCancel, stvx::frmOptions->btnCancel,
          stvx::frmTaskScheduleList->btnCancel, stvx::frmEditTaskSchedule->btnCancel})
        EXPECT_EQ(cancel->Caption(), L"Zur\u00FCck") << cancel->Owner()->ClassName();
    EXPECT_EQ(stvx::frmAddServer->cmbPriority->Item(1), L"Erh\u00F6ht");
    EXPECT_EQ(RowCells(0)[0], L"Erh\u00F6ht");
    EXPECT_EQ(RowCells(1)[0], L"Real Time");
    EXPECT_EQ(RowCells(2)[0], L"Erh\u00F6ht");
}

// Each row pairs its cells before the language is applied with the cells expected after applying
// the shipped German file.
TEST_F(LanguageTest, PausedRowsShowTheNewStatusAtOnceRunningRowsKeepTheirWords) {
    const struct {
        TRow Before;
        std::vector<std::wstring> After;
    } rows[] = {
        {{stvx::spHigh, true, {L"High", L"Paused Monitor", L"Paused Monitor"}},
         {L"Hoch", L"Pausiert", L"Pausiert"}},
        {{stvx::spRealTime, false, {L"Real Time", L"Normal", L"Timeout (1/10)"}},
         {L"Echtzeit", L"Normal", L"Timeout (1/10)"}},
        {{stvx::spNormal, false, {L"Normal", L"Lost (1/2)", L"-"}},
         {L"Normal", L"Lost (1/2)", L"-"}},
        // Each status cell is tested on its own: a "-" stays.
        {{stvx::spHigh, true, {L"High", L"-", L"Paused Monitor"}}, {L"Hoch", L"-", L"Pausiert"}},
    };
    // All rows exist before the language changes, so the words are replaced in rows that are
    // already shown.
    for (const auto& r : rows)
        AddRows({r.Before});
    Ship(L"German.ini");
    Forms().ApplyLanguage(L"German.ini");
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        EXPECT_EQ(RowCells(i), rows[i].After) << "row " << i;
}

TEST_F(LanguageTest, AffinityButtonKeepsOneMarkerOnTheSideOfTheGroupsState) {
    Write(L"a.ini", {}, {{L"btnProcessAffinity.Caption", L"&Zuordnung"}});
    Write(L"b.ini", {}, {{L"Reason", L"Grund"}}); // no entry for the button
    stvx::TfrmAddServer& dialog = *stvx::frmAddServer;
    // apply turns a file name into a step that applies that file.
    const auto apply = [](const wchar_t* file) { return [file] { Forms().ApplyLanguage(file); }; };
    const auto toggle = [&dialog] { dialog.btnProcessAffinityClick(nullptr); };
    const struct {
        std::function<void()> Step;
        const wchar_t* Caption;
    } steps[] = {
        {apply(L"a.ini"), L"&Zuordnung \u00BB"}, {apply(L"b.ini"), L"&Zuordnung \u00BB"},
        {toggle, L"\u00AB &Zuordnung"},          {apply(L"b.ini"), L"\u00AB &Zuordnung"},
        {apply(L"a.ini"), L"\u00AB &Zuordnung"}, {apply(L"b.ini"), L"\u00AB &Zuordnung"},
        {toggle, L"&Zuordnung \u00BB"},
    };
    // The marker sits after the text until the first toggle and before it afterwards. b.ini, which
    // has no entry for the button, keeps the caption as it is, and a.ini re-applied after the
    // toggle keeps the marker on the front.
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].Step();
        EXPECT_EQ(dialog.btnProcessAffinity->Caption(), steps[i].Caption) << "step " << i;
    }
}

// LOCALE_SDAYNAME1 is Monday and the next six constants follow through Sunday. The zeroed
// 80-character buffer yields an empty name if the call fails.
std::vector<std::wstring> LocaleDayNames(LCID locale) {
    std::vector<std::wstring> names;
    for (int d = 0; d < 7; ++d) {
        wchar_t name[80] = {};
        GetLocaleInfoW(locale, LOCALE_SDAYNAME1 + d, name, 80);
        names.push_back(name);
    }
    return names;
}

TEST_F(LanguageTest, DayNamesComeFromTheLanguagesLocaleMondayFirstAndSelected) {
    const std::vector<std::wstring> german = {L"Montag",  L"Dienstag", L"Mittwoch", L"Donnerstag",
                                              L"Freitag", L"Samstag",  L"Sonntag"};
    const struct {
        const wchar_t* LanguageID;
        std::vector<std::wstring> Names;
    } cases[] = {
        {L"1031", german},
        // A locale that Windows does not know gives the user's names.
        {L"4095", LocaleDayNames(LOCALE_USER_DEFAULT)},
    };
    kit::ComboBox* days = stvx::frmEditTaskSchedule->cmbDayOfTheWeek;
    for (const auto& c : cases) {
        const std::wstring file = std::wstring(L"lang") + c.LanguageID + L".ini";
        Write(file, {{L"LanguageID", c.LanguageID}}, {{L"Menu_Caption", L"x"}});
        // Index 3 is selected first, so the check of index 0 afterwards shows that applying a
        // language resets the selection.
        days->SetItemIndex(3);
        Forms().ApplyLanguage(file);
        std::vector<std::wstring> names;
        for (int d = 0; d < days->Count(); ++d)
            names.push_back(days->Item(d));
        EXPECT_EQ(names, c.Names) << testing::PrintToString(std::wstring(c.LanguageID));
        EXPECT_EQ(days->ItemIndex(), 0);
    }

    // The task list's weekly entries take the names the next time it is filled.
    Forms().ApplyLanguage(L"lang1031.ini");
    kit::ListView* list = stvx::frmTaskScheduleList->lvTaskScheduleList;
    list->ClearRows();
    const int row = list->AddRow(L"1");
    // With Day = 1 the cell reads "Dienstag", the second name, so Day counts from Monday as 0.
    stvx::TTaskScheduleItem weekly{};
    weekly.DateType = stvx::dtWeekly;
    weekly.Day = 1;
    weekly.Hour = 8;
    weekly.Minute = 5;
    stvx::FillTaskScheduleItem(*list, row, weekly);
    EXPECT_EQ(list->Cell(row, 2), L"Dienstag, 08:05");
    // The row is removed so the shared task list is left empty for later tests.
    list->ClearRows();
}

} // namespace
} // namespace stvx::test
