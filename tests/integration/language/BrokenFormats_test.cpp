// A language whose formats do not fit their arguments, chosen in the Language menu: the
// check cycle and the task list go on with the built-in texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "core/ServerRows.h"
#include "core/uTypes.h"
#include "tests/integration/language/LanguageFixture.h"
#include "tests/integration/taskschedule/TaskScheduleFixture.h"
#include "tests/support/core/FakeMachine.h"
#include "ui/main/LangMenuItem.h"

namespace stvx::test {
namespace {

TEST_F(LanguageTest, BrokenFormatsFromTheMenuStopNeitherMonitoringNorADialog) {
    auto& main = Forms();
    Write(L"broken.ini", {{L"LanguageID", L"1031"}},
          {{L"Menu_Caption", L"&Kaputt"},
           {L"Lost", L"%s %s %s"},
           {L"Timeout", L"%d %s"},
           {L"NetworkStatusTimeout", L"%s"},
           {L"DateOfDaily", L"%s"},
           {L"DateOfWeekly", L"%d:%d:%d"},
           {L"DateOfMonthly", L"%s %s"}});
    main.ScanLanguageFiles();
    kit::MenuItem* item = nullptr;
    for (int i = 0; i < main.menuLanguage->Count(); ++i)
        if (dynamic_cast<stvx::TLangMenuItem*>(main.menuLanguage->Item(i)))
            item = main.menuLanguage->Item(i);
    ASSERT_NE(item, nullptr);
    item->Click();
    ASSERT_EQ(stvx::MsgText(stvx::Msg::Lost), L"%s %s %s");

    // A server whose process is missing: the pass writes its Lost word.
    FakeMachine machine;
    main.machine_ = &machine;
    AddRows({{stvx::spHigh, false, {L"Hoch", L"-", L"-"}}});
    EXPECT_NO_THROW(main.timerCircleCheckTimer(nullptr));
    EXPECT_NO_THROW(main.timerCheckTimeOutTimer(nullptr));
    main.machine_ = nullptr;
    EXPECT_EQ(main.lvServerList->Cell(0, stvx::colProcessStatus), L"Lost (1/2)");

    // The task list fills its rows and still closes with OK.
    auto& list = List();
    const stvx::TTaskScheduleItem entries[] = {
        {.DateType = stvx::dtDaily, .Hour = 10, .Minute = 30},
        {.DateType = stvx::dtWeekly, .Day = 2, .Hour = 8, .Minute = 5},
        {.DateType = stvx::dtMonthly, .Day = 2, .Hour = 1, .Minute = 0},
    };
    for (int k = 0; k < stvx::kTaskCount; ++k)
        list.TaskSchedules[k] = k < 3 ? entries[k] : stvx::TTaskScheduleItem{};
    std::vector<std::wstring> rows;
    ModalScript script({WhenShown(list, [&] {
        rows = RowTexts();
        PostClick(list.btnOK);
    })});
    EXPECT_EQ(list.ShowModal(), kit::mrOk);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[2], L"Daily, 10:30");
    EXPECT_EQ(rows[6], L"Mittwoch, 08:05");
    EXPECT_EQ(rows[10], L"Monthly 2nd, 01:00");
}

} // namespace
} // namespace stvx::test
