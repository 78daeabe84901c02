// The task entry editor: layout, the date controls by date type, the players condition,
// the up-downs, the day names, and the round trip of an entry through its controls.
#include "tests/integration/taskschedule/TaskScheduleFixture.h"
#include "tests/support/win/FormLayout.h"

#include <commctrl.h>

#include <cstring>

namespace stvx::test {
namespace {

// Every test uses the same editor instance, created once through Editor(). Each test must leave it
// hidden and not modal for the tests that follow.
class EditTaskScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override { ed_ = &Editor(); }
    TfrmEditTaskSchedule* ed_ = nullptr;
};

TEST_F(EditTaskScheduleTest, FormHasItsCaptionSizeComponentsAndInitialStates) {
    ExpectCaptionAndClientSize(*ed_, L"Edit task schedule", 463, 225);
    const ExpectedComponent components[] = {
        {L"cbEnableTaskSchedule", kit::Kind::CheckBox, L"&Enable this task"},
        {L"lblExecuteTime", kit::Kind::Label, L"E&xecute time:"},
        {L"cmbDateType", kit::Kind::ComboBox, nullptr},
        {L"cmbDayOfTheWeek", kit::Kind::ComboBox, nullptr},
        {L"dtpDate", kit::Kind::DateTimePicker, nullptr},
        {L"edtDayOfMonth", kit::Kind::Edit, nullptr},
        {L"udDayOfMonth", kit::Kind::UpDown, nullptr},
        {L"dtpTime", kit::Kind::DateTimePicker, nullptr},
        {L"gbOperateType", kit::Kind::GroupBox, L"Operate type"},
        {L"rbRestartServer", kit::Kind::RadioButton, L"&Restart server (if not paused monitor)"},
        {L"rbStartMonitor", kit::Kind::RadioButton,
         L"&Start server (if not running) and unpause monitor"},
        {L"rbStopMonitor", kit::Kind::RadioButton, L"S&top server and pause monitor"},
        {L"cbIgnoreTaskSchedule", kit::Kind::CheckBox,
         L"&Ignore this task if players num more than or equal to:"},
        {L"edtPlayers", kit::Kind::Edit, nullptr},
        {L"udPlayers", kit::Kind::UpDown, nullptr},
        {L"btnOK", kit::Kind::Button, L"&OK"},
        {L"btnCancel", kit::Kind::Button, L"&Cancel"},
    };
    ExpectComponents(*ed_, components);
    // This is an ASSERT because the loop below reads four items by index.
    ASSERT_EQ(ed_->cmbDateType->Count(), 4);
    const wchar_t* types[] = {L"Daily", L"Weekly", L"Monthly", L"Only once"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ed_->cmbDateType->Item(i), types[i]);
    // Index 3 is "Only once". With that type selected, the day-of-week combo, the date picker and
    // the day-of-month up-down start disabled.
    EXPECT_EQ(ed_->cmbDateType->ItemIndex(), 3);
    EXPECT_EQ(ed_->cmbDayOfTheWeek->Count(), 7);
    EXPECT_EQ(ed_->cmbDayOfTheWeek->ItemIndex(), 0);
    EXPECT_FALSE(ed_->cmbDayOfTheWeek->Enabled());
    EXPECT_FALSE(ed_->dtpDate->Enabled());
    EXPECT_FALSE(ed_->udDayOfMonth->Enabled());
    EXPECT_EQ(ed_->edtDayOfMonth->Text(), L"1");
    EXPECT_EQ(ed_->edtPlayers->Text(), L"10");
    EXPECT_TRUE(ed_->rbRestartServer->Checked());
    EXPECT_EQ(ed_->udPlayers->Min(), 1);
    EXPECT_EQ(ed_->udPlayers->Max(), 255);
    EXPECT_EQ(ed_->udDayOfMonth->Min(), 1);
    EXPECT_EQ(ed_->udDayOfMonth->Max(), 31);
}

// The controls a date type does not use are disabled, not hidden, and they stay shown. So Daily
// shows the day-of-week combo after Weekly, and the date picker after Only once, disabled in both
// cases. Every step therefore depends on the one before it.
TEST_F(EditTaskScheduleTest, DateControlsFollowTheDateType) {
    struct State {
        bool shown, enabled;
    };
    const struct {
        int type;
        State week, date, dayOfMonth;
    } steps[] = {
        {stvx::dtWeekly, {true, true}, {false, false}, {false, false}},
        {stvx::dtDaily, {true, false}, {false, false}, {false, false}}, // stays shown
        {stvx::dtMonthly, {false, false}, {false, false}, {true, true}},
        {stvx::dtOnlyOnce, {false, false}, {true, true}, {false, false}},
        {stvx::dtDaily, {false, false}, {true, false}, {false, false}},
    };
    // The form is shown for the loop so that the controls can report themselves visible. It is
    // hidden again at the end, because the instance is shared.
    ed_->Show();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.type);
        Choose(ed_->cmbDateType, s.type);
        const struct {
            kit::Control* control;
            State expected;
        } checks[] = {{ed_->cmbDayOfTheWeek, s.week},
                      {ed_->dtpDate, s.date},
                      {ed_->edtDayOfMonth, s.dayOfMonth},
                      {ed_->udDayOfMonth, s.dayOfMonth}};
        for (const auto& c : checks) {
            EXPECT_EQ(c.control->Visible(), c.expected.shown) << c.control->Name();
            EXPECT_EQ(c.control->Enabled(), c.expected.enabled) << c.control->Name();
        }
        // The time picker stays shown and enabled for every date type.
        EXPECT_TRUE(ed_->dtpTime->Visible() && ed_->dtpTime->Enabled());
    }
    ed_->Hide();
}

// The ignore box is checked and the players position set beforehand, so the loop can show that
// disabling the condition keeps both values.
TEST_F(EditTaskScheduleTest, PlayersConditionIsDisabledExactlyWhileStartServerIsChecked) {
    ed_->cbIgnoreTaskSchedule->SetChecked(true);
    ed_->udPlayers->SetPosition(77);
    const struct {
        // The buttons are named as pointers to members and read from ed_ inside the loop.
        kit::RadioButton* TfrmEditTaskSchedule::*button;
        bool enabled;
    } clicks[] = {{&TfrmEditTaskSchedule::rbStartMonitor, false},
                  {&TfrmEditTaskSchedule::rbStopMonitor, true},
                  {&TfrmEditTaskSchedule::rbStartMonitor, false},
                  {&TfrmEditTaskSchedule::rbRestartServer, true}};
    for (const auto& c : clicks) {
        kit::RadioButton* rb = ed_->*c.button;
        SCOPED_TRACE(rb->Name());
        Click(rb);
        EXPECT_TRUE(rb->Checked());
        for (kit::Control* target : {static_cast<kit::Control*>(ed_->cbIgnoreTaskSchedule),
                                     static_cast<kit::Control*>(ed_->edtPlayers),
                                     static_cast<kit::Control*>(ed_->udPlayers)})
            EXPECT_EQ(target->Enabled(), c.enabled) << target->Name();
        EXPECT_TRUE(ed_->cbIgnoreTaskSchedule->Checked()) << "kept while disabled";
        EXPECT_EQ(ed_->udPlayers->Position(), 77);
    }
}

// SendMessageW delivers both key messages before Press returns. The lParam values give a repeat
// count of 1, and the key-up value also sets the bits a released key carries.
void Press(HWND target, UINT vk) {
    SendMessageW(target, WM_KEYDOWN, vk, 1);
    SendMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

TEST_F(EditTaskScheduleTest, UpDownsWrapAround) {
    // Monthly is chosen first so that udDayOfMonth is enabled. It starts disabled under Only once.
    Choose(ed_->cmbDateType, stvx::dtMonthly);
    const struct {
        kit::UpDown* upDown;
        int from;
        UINT key;
        // Each step starts at one end of the range and crosses it. For example, 31 up gives 1, and
        // 1 down gives 31, for the day of month.
        int to;
    } steps[] = {{ed_->udDayOfMonth, 31, VK_UP, 1},
                 {ed_->udDayOfMonth, 1, VK_DOWN, 31},
                 {ed_->udPlayers, 255, VK_UP, 1},
                 {ed_->udPlayers, 1, VK_DOWN, 255}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.upDown->Name() + L" from " + std::to_wstring(s.from));
        s.upDown->SetPosition(s.from);
        // The key goes to the up-down's associated edit, not to the up-down itself. The edit's
        // text must then follow the new position.
        Press(s.upDown->Associate()->Handle(), s.key);
        EXPECT_EQ(s.upDown->Position(), s.to);
        EXPECT_EQ(s.upDown->Associate()->Text(), std::to_wstring(s.to));
    }
}

TEST_F(EditTaskScheduleTest, DayNamesComeFromTheLocaleMondayFirst) {
    // Loads the names from the locale whose names are listed below. The list starts on Monday,
    // whatever that locale's first day is.
    ed_->FillDayNames(MAKELCID(1031, SORT_DEFAULT));
    const wchar_t* german[] = {L"Montag",  L"Dienstag", L"Mittwoch", L"Donnerstag",
                               L"Freitag", L"Samstag",  L"Sonntag"};
    ASSERT_EQ(ed_->cmbDayOfTheWeek->Count(), 7);
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(ed_->cmbDayOfTheWeek->Item(d), german[d]);
    // Refilling the combo leaves the first name selected.
    EXPECT_EQ(ed_->cmbDayOfTheWeek->ItemIndex(), 0);

    // The list dialog's weekly texts take the same names.
    List().lvTaskScheduleList->ClearRows();
    // The list is cleared first, so the new row is row 0, with its first cell set to "1".
    const int row = List().lvTaskScheduleList->AddRow(L"1");
    TTaskScheduleItem weekly{};
    weekly.DateType = stvx::dtWeekly;
    // Day is the weekday counted from Monday, so 2 is the third name, Mittwoch. Hour 8 with the
    // zero-initialized Minute is listed as 08:00.
    weekly.Day = 2;
    weekly.Hour = 8;
    stvx::FillTaskScheduleItem(*List().lvTaskScheduleList, row, weekly);
    EXPECT_EQ(List().lvTaskScheduleList->Cell(row, 2), L"Mittwoch, 08:00");
}

// An entry as the editor loads it: the controls it sets, then Cancel, which keeps it.
TEST_F(EditTaskScheduleTest, EditLoadsTheEntryIntoTheControlsAndCancelKeepsIt) {
    // Entries that are not only-once leave the date picker on today's date, so those cases expect
    // today.
    SYSTEMTIME today{};
    GetLocalTime(&today);
    struct Loaded {
        int dateType, dayOfWeek, dayOfMonth;
        WORD year, month, day;
        kit::RadioButton* TfrmEditTaskSchedule::*checked;
        bool playersEnabled;
        int players;
    };
    // Some values lie outside the controls' ranges. The weekly Day of 9 loads as index 6, and its
    // players value of 0 loads as 1, the up-down's minimum.
    TTaskScheduleItem weekly{1, stvx::dtWeekly, 0, 0, 9, 23, 59, 1, 0, 1, 0, {}};
    TTaskScheduleItem monthly{0, stvx::dtMonthly, 0, 0, 17, 6, 5, 7, 1, 0, 200, {}};
    TTaskScheduleItem once{1, stvx::dtOnlyOnce, 2031, 7, 15, 0, 0, 0, 0, 0, 10, {}};
    const struct {
        TTaskScheduleItem entry;
        Loaded expected;
    } cases[] = {
        {weekly,
         {stvx::dtWeekly, 6, -1, today.wYear, today.wMonth, today.wDay,
          &TfrmEditTaskSchedule::rbStartMonitor, false, 1}},
        {monthly,
         {stvx::dtMonthly, -1, 17, today.wYear, today.wMonth, today.wDay,
          &TfrmEditTaskSchedule::rbStopMonitor, true, 200}},
        {once,
         {stvx::dtOnlyOnce, -1, -1, 2031, 7, 15, &TfrmEditTaskSchedule::rbRestartServer, true, 10}},
    };
    auto& list = List();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.dateType);
        list.TaskSchedules[1] = c.entry;
        list.Show();
        list.lvTaskScheduleList->SetItemIndex(1);
        // The copy is taken after the list shows the entry, because listing may correct it. The
        // time is therefore checked against the listed copy, not against c.entry.
        const TTaskScheduleItem listed = list.TaskSchedules[1];
        const std::vector<std::wstring> texts = RowTexts();
        // This step runs inside the editor's modal loop, which is started by the call to
        // btnEditTaskScheduleClick. The check for whether the players condition is enabled depends
        // on which operate button is checked.
        ModalScript script({WhenShown(*ed_, [&] {
            const Loaded& x = c.expected;
            EXPECT_EQ(ed_->cbEnableTaskSchedule->Checked(), c.entry.Enabled != 0);
            EXPECT_EQ(ed_->cmbDateType->ItemIndex(), x.dateType);
            if (x.dayOfWeek >= 0) {
                EXPECT_EQ(ed_->cmbDayOfTheWeek->ItemIndex(), x.dayOfWeek);
            }
            if (x.dayOfMonth >= 0) {
                EXPECT_EQ(ed_->udDayOfMonth->Position(), x.dayOfMonth);
            }
            const SYSTEMTIME date = ed_->dtpDate->DateTime();
            EXPECT_EQ(date.wYear, x.year);
            EXPECT_EQ(date.wMonth, x.month);
            EXPECT_EQ(date.wDay, x.day);
            const SYSTEMTIME time = ed_->dtpTime->DateTime();
            EXPECT_EQ(time.wHour, listed.Hour);
            EXPECT_EQ(time.wMinute, listed.Minute);
            EXPECT_TRUE((ed_->*x.checked)->Checked());
            EXPECT_EQ(ed_->cbIgnoreTaskSchedule->Checked(), c.entry.IgnoreByPlayers != 0);
            EXPECT_EQ(ed_->cbIgnoreTaskSchedule->Enabled(), x.playersEnabled);
            EXPECT_EQ(ed_->udPlayers->Position(), x.players);
            PostClick(ed_->btnCancel);
        })});
        // This call blocks until the script's Cancel ends the editor.
        list.btnEditTaskScheduleClick(list.btnEditTaskSchedule);
        EXPECT_TRUE(script.Finished());
        // The byte comparison also covers the reserved bytes, so Cancel must leave the entry
        // completely untouched.
        EXPECT_EQ(std::memcmp(&list.TaskSchedules[1], &listed, sizeof listed), 0);
        EXPECT_EQ(RowTexts(), texts);
        // Cancel does not mark the entry as edited. OK does, as the next test shows.
        EXPECT_FALSE(list.TaskScheduleEdits.Edited[1]);
        list.Hide();
    }
}

// The user's choices, made on the real controls, are what OK stores.
TEST_F(EditTaskScheduleTest, EditRoundTripStoresExactlyTheChosenValues) {
    auto& list = List();
    // The reserved bytes are not set by any control. The byte comparison below shows that OK
    // carries them over unchanged.
    TTaskScheduleItem entry{0, stvx::dtWeekly, 1999, 3, 4, 5, 6, 0, 1, 0, 0, {0xA1, 0xB2, 0xC3}};
    list.TaskSchedules[2] = entry;
    list.Show();
    list.lvTaskScheduleList->SetItemIndex(2);
    ModalScript script({WhenShown(*ed_, [&] {
        // The click toggles the entry's Enabled from 0 to 1.
        Click(ed_->cbEnableTaskSchedule);
        Choose(ed_->cmbDateType, stvx::dtOnlyOnce);
        const SYSTEMTIME date = Date(2031, 7, 15);
        SendMessageW(ed_->dtpDate->Handle(), DTM_SETSYSTEMTIME, GDT_VALID,
                     reinterpret_cast<LPARAM>(&date));
        const SYSTEMTIME time = Date(2020, 1, 1, 21, 37);
        SendMessageW(ed_->dtpTime->Handle(), DTM_SETSYSTEMTIME, GDT_VALID,
                     reinterpret_cast<LPARAM>(&time));
        Click(ed_->rbStopMonitor);
        Click(ed_->cbIgnoreTaskSchedule);
        // The text is set directly. OK stores 42 from the edit, not from any up-down position.
        ed_->edtPlayers->SetText(L"42");
        PostClick(ed_->btnOK);
    })});
    list.btnEditTaskScheduleClick(list.btnEditTaskSchedule);
    ASSERT_TRUE(script.Finished());
    TTaskScheduleItem expected = entry;
    expected.Enabled = 1;
    expected.DateType = stvx::dtOnlyOnce;
    expected.Year = 2031;
    expected.Month = 7;
    expected.Day = 15;
    expected.Hour = 21;
    expected.Minute = 37;
    expected.OperateType = stvx::otStop;
    expected.IgnoreByPlayers = 1;
    expected.PlayersLimit = 42;
    EXPECT_EQ(std::memcmp(&list.TaskSchedules[2], &expected, sizeof expected), 0);
    // Row 2 is listed with the number 3, since the rows are numbered from 1.
    EXPECT_EQ(list.lvTaskScheduleList->Cell(2, 0), L"3");
    EXPECT_EQ(list.lvTaskScheduleList->Cell(2, 1), L"Enable");
    EXPECT_EQ(list.lvTaskScheduleList->Cell(2, 2), L"2031-07-15 21:37");
    EXPECT_EQ(list.lvTaskScheduleList->Cell(2, 3), L"Stop server and pause monitor");
    EXPECT_TRUE(list.TaskScheduleEdits.Edited[2]);
    list.Hide();
}

// The date picker cannot show every date an only-once entry may hold (under Wine none
// before 14 September 1752) and shows today's instead: OK keeps the entry's own date
// unless the user changed the picker, and then stores what the picker shows.
TEST_F(EditTaskScheduleTest, OkKeepsAnOnlyOnceDateThePickerCannotShowUntilTheUserChangesIt) {
    // The first four cases leave the picker alone. OK then keeps the entry's date, whether or not
    // the picker could show it. The last case changes the picker, and the picker's date wins.
    const struct {
        const char* what;
        WORD year;
        uint8_t month, day;
        bool userChanges;
    } cases[] = {
        {"year 0, listed as 0001", 1, 1, 1, false},
        {"1500-03-04", 1500, 3, 4, false},
        {"the day before the picker's first", 1752, 9, 13, false},
        {"a date the picker shows", 2031, 7, 15, false},
        {"1500-03-04, the picker changed by the user", 1500, 3, 4, true},
    };
    auto& list = List();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTaskScheduleItem entry{
            1, stvx::dtOnlyOnce, c.year, c.month, c.day, 8, 30, 0, 0, 0, 10, {}};
        list.TaskSchedules[0] = entry;
        list.Show();
        list.lvTaskScheduleList->SetItemIndex(0);
        SYSTEMTIME shown{};
        ModalScript script({WhenShown(*ed_, [&] {
            if (c.userChanges) {
                // The picker gets focus before the key, so VK_UP steps whichever date field has
                // focus in the picker.
                ed_->dtpDate->SetFocus();
                Press(ed_->dtpDate->Handle(), VK_UP);
            }
            // The date is read after any change, and compared with what OK stores.
            shown = ed_->dtpDate->DateTime();
            PostClick(ed_->btnOK);
        })});
        list.btnEditTaskScheduleClick(list.btnEditTaskSchedule);
        ASSERT_TRUE(script.Finished());
        const TTaskScheduleItem& stored = list.TaskSchedules[0];
        const bool pickerShowsEntry =
            shown.wYear == c.year && shown.wMonth == c.month && shown.wDay == c.day;
        if (c.userChanges) {
            // Pressing the key must have moved the picker away from the entry's date. Otherwise
            // this case could not tell the picker's date from the entry's.
            EXPECT_FALSE(pickerShowsEntry);
            EXPECT_EQ(stored.Year, shown.wYear);
            EXPECT_EQ(stored.Month, shown.wMonth);
            EXPECT_EQ(stored.Day, shown.wDay);
        } else {
            EXPECT_EQ(stored.Year, c.year);
            EXPECT_EQ(stored.Month, c.month);
            EXPECT_EQ(stored.Day, c.day);
        }
        // The type and the hour are stored unchanged in every case.
        EXPECT_EQ(stored.DateType, stvx::dtOnlyOnce);
        EXPECT_EQ(stored.Hour, 8);
        list.Hide();
    }
}

} // namespace
} // namespace stvx::test
