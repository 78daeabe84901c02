// The task list dialog: layout, the rows it lists, the buttons by selection, editing by
// double click and the moves.
#include "tests/integration/taskschedule/TaskScheduleFixture.h"
#include "tests/support/win/FormLayout.h"

#include <commctrl.h>

#include <cstring>

namespace stvx::test {
namespace {

// Value-initialisation zeroes every other field, so DateType, Day, OperateType and the reserved
// bytes all start at 0. The expected texts below show such an entry as "Daily" with "Restart
// server".
TTaskScheduleItem Daily(uint8_t hour, uint8_t minute, uint8_t enabled = 0, uint8_t fired = 0) {
    TTaskScheduleItem e{};
    e.Enabled = enabled;
    e.Hour = hour;
    e.Minute = minute;
    e.Fired = fired;
    return e;
}

// Each test starts from the one shared list dialog, filled with the same four entries and shown.
// TearDown hides it so that the next test's Show lists the entries afresh.
class TaskScheduleListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list_ = &List();
        TTaskScheduleItem weekly = Daily(30, 15, 1, 1); // hour 30 is listed as 0
        weekly.DateType = stvx::dtWeekly;
        // Day 9 is out of range too; the first row's expected texts and the check of Day after
        // Show require the dialog to turn it into 6, listed as "Sunday".
        weekly.Day = 9;
        weekly.OperateType = stvx::otStop;
        // A nonzero reserved byte, so the byte-wise comparisons in the move tests catch a move
        // that leaves the reserved bytes behind.
        weekly.Reserved[1] = 0x5A;
        const TTaskScheduleItem entries[] = {weekly, Daily(4, 0), Daily(5, 30, 1), Daily(6, 45)};
        // The entries are written straight into the dialog's array, not through the editor; the
        // comparisons of four items below rely on all four being set here.
        std::memcpy(list_->TaskSchedules, entries, sizeof entries);
        list_->Show(); // the show handler lists the entries
    }
    void TearDown() override { list_->Hide(); }

    // Only the three buttons that depend on the selection are checked; OK and Cancel stay out of
    // it.
    void ExpectButtons(bool edit, bool up, bool down) {
        EXPECT_EQ(list_->btnEditTaskSchedule->Enabled(), edit);
        EXPECT_EQ(list_->btnMoveUp->Enabled(), up);
        EXPECT_EQ(list_->btnMoveDown->Enabled(), down);
    }

    stvx::TfrmTaskScheduleList* list_ = nullptr;
};

TEST_F(TaskScheduleListTest, FormHasItsCaptionSizeComponentsAndColumns) {
    ExpectCaptionAndClientSize(*list_, L"Task schedule", 485, 216);
    const ExpectedComponent components[] = {
        {L"lblTaskScheduleHint", kit::Kind::Label,
         L"Task schedule list (Each server can set up 4 task schedule):"},
        {L"lvTaskScheduleList", kit::Kind::ListView, nullptr},
        {L"btnEditTaskSchedule", kit::Kind::Button, L"&Edit"},
        {L"btnMoveUp", kit::Kind::Button, L"Move &up"},
        {L"btnMoveDown", kit::Kind::Button, L"Move &down"},
        {L"btnOK", kit::Kind::Button, L"&OK"},
        {L"btnCancel", kit::Kind::Button, L"&Cancel"},
    };
    ExpectComponents(*list_, components);
    const struct {
        const wchar_t* caption;
        int width;
    } columns[] = {{L"#", 28}, {L"Status", 70}, {L"Execute time", 140}, {L"Operate type", 215}};
    kit::ListView* lv = list_->lvTaskScheduleList;
    // ASSERT rather than EXPECT, so the loop never asks for a column that is not there.
    ASSERT_EQ(lv->ColumnCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lv->ColumnCaption(i), columns[i].caption);
        EXPECT_EQ(lv->ColumnWidth(i), columns[i].width);
    }
    // The style is read from the window itself, so it is what the control was actually created
    // with.
    const LONG_PTR style = GetWindowLongPtrW(lv->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
    EXPECT_FALSE(style & LVS_EDITLABELS);
    // The columns fit: no horizontal scroll bar.
    EXPECT_FALSE(GetWindowLongPtrW(lv->Handle(), GWL_STYLE) & WS_HSCROLL);
}

// The corrections must reach TaskSchedules itself, not only the row texts: Hour 30 is stored as 0
// and Day 9 as 6.
TEST_F(TaskScheduleListTest, ShowListsTheFourEntriesCorrectedAndSelectsTheFirst) {
    const std::vector<std::wstring> expected = {
        L"1", L"Enable",  L"Sunday, 00:15", L"Stop server and pause monitor",
        L"2", L"Disable", L"Daily, 04:00",  L"Restart server",
        L"3", L"Enable",  L"Daily, 05:30",  L"Restart server",
        L"4", L"Disable", L"Daily, 06:45",  L"Restart server",
    };
    EXPECT_EQ(RowTexts(), expected);
    EXPECT_EQ(list_->TaskSchedules[0].Hour, 0);
    EXPECT_EQ(list_->TaskSchedules[0].Day, 6);
    EXPECT_EQ(list_->lvTaskScheduleList->ItemIndex(), 0);
    // With the first row selected, Move up has nowhere to go, so it is the only one of the three
    // disabled.
    ExpectButtons(true, false, true);
}

// The buttons must follow SetItemIndex alone, with no click. Row -1 clears the selection, which
// turns off all three buttons.
TEST_F(TaskScheduleListTest, ButtonsFollowTheSelectedRow) {
    const struct {
        int row;
        bool edit, up, down;
    } cases[] = {{0, true, false, true},
                 {1, true, true, true},
                 {2, true, true, true},
                 {3, true, true, false},
                 {-1, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        list_->lvTaskScheduleList->SetItemIndex(c.row);
        ExpectButtons(c.edit, c.up, c.down);
    }
}

// Row 0 goes down and back up. Each time the array entries swap byte for byte, the # column keeps
// counting 1 to 4, the other columns travel with their entry, and the selection follows the moved
// entry.
TEST_F(TaskScheduleListTest, MovingTheFirstEntryDownAndUpGivesBackOrderAndTexts) {
    const std::vector<std::wstring> texts = RowTexts();
    TTaskScheduleItem before[4];
    std::memcpy(before, list_->TaskSchedules, sizeof before);

    // The handler is called directly with its button as sender, as the button's click event would
    // call it.
    list_->btnMoveDownClick(list_->btnMoveDown);
    EXPECT_EQ(std::memcmp(&list_->TaskSchedules[1], &before[0], 15), 0) << "all 15 bytes move";
    EXPECT_EQ(std::memcmp(&list_->TaskSchedules[0], &before[1], 15), 0);
    // RowTexts is flat, four strings per row. So moved[4] is row 1's "#", and moved[5] equals
    // texts[1] because the old first entry's status now sits in row 1.
    const std::vector<std::wstring> moved = RowTexts();
    EXPECT_EQ(moved[0], L"1");
    EXPECT_EQ(moved[4], L"2");
    EXPECT_EQ(moved[5], texts[1]);
    EXPECT_EQ(moved[6], texts[2]);
    EXPECT_EQ(moved[1], texts[5]);
    EXPECT_EQ(list_->lvTaskScheduleList->ItemIndex(), 1);
    ExpectButtons(true, true, true);

    list_->btnMoveUpClick(list_->btnMoveUp);
    EXPECT_EQ(RowTexts(), texts);
    EXPECT_EQ(std::memcmp(list_->TaskSchedules, before, sizeof before), 0);
    EXPECT_EQ(list_->lvTaskScheduleList->ItemIndex(), 0);
    ExpectButtons(true, false, true);
}

// Move up on the first row and Move down on the last row leave the array untouched and the
// selection where it was.
TEST_F(TaskScheduleListTest, MovesStopAtTheEnds) {
    TTaskScheduleItem before[4];
    std::memcpy(before, list_->TaskSchedules, sizeof before);
    list_->btnMoveUpClick(list_->btnMoveUp); // row 0
    list_->lvTaskScheduleList->SetItemIndex(3);
    list_->btnMoveDownClick(list_->btnMoveDown);
    EXPECT_EQ(std::memcmp(list_->TaskSchedules, before, sizeof before), 0);
    EXPECT_EQ(list_->lvTaskScheduleList->ItemIndex(), 3);
}

// Double clicks as the mouse makes them, at a point of the list's client area.
void DoubleClickAt(kit::ListView* lv, POINT pt) {
    // The sequence is the one a real double click delivers: down, up, double-click, up.
    // SendMessageW calls the list's window procedure directly, so any modal editor has opened and
    // closed before this returns.
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    SendMessageW(lv->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(lv->Handle(), WM_LBUTTONUP, 0, at);
    SendMessageW(lv->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(lv->Handle(), WM_LBUTTONUP, 0, at);
}

// The third step only answers a second showing of the editor, should the empty-area double click
// open one. The test then fails on the count instead of hanging in a modal loop.
TEST_F(TaskScheduleListTest, DoubleClickEditsTheRowAndDoesNothingOnTheEmptyArea) {
    kit::ListView* lv = list_->lvTaskScheduleList;
    int editorShown = 0;
    ModalScript script({
        WhenShown(Editor(),
                  [&] {
                      ++editorShown;
                      // Posted, so the editor's own modal loop dispatches the cancel and its modal
                      // call returns normally.
                      PostClick(Editor().btnCancel);
                  }),
        WhenHidden(Editor(), [] {}),
        WhenShown(Editor(),
                  [&] {
                      ++editorShown;
                      PostClick(Editor().btnCancel);
                  }),
    });
    RECT row{};
    // LVIR_LABEL gives the text part of row 2. A point 4 pixels in from its left, at its vertical
    // middle, hits the item rather than an edge.
    ListView_GetItemRect(lv->Handle(), 2, &row, LVIR_LABEL);
    DoubleClickAt(lv, {row.left + 4, (row.top + row.bottom) / 2});
    EXPECT_EQ(editorShown, 1) << "a row";
    // The double click also selects the row it lands on.
    EXPECT_EQ(lv->ItemIndex(), 2);

    RECT client{};
    GetClientRect(lv->Handle(), &client);
    // The test takes this point, near the bottom middle of the client area, to lie below the last
    // row. A double click there clears the selection, so all three buttons turn off.
    DoubleClickAt(lv, {client.right / 2, client.bottom - 4});
    EXPECT_EQ(lv->ItemIndex(), -1);
    EXPECT_EQ(editorShown, 1) << "the empty area";
    ExpectButtons(false, false, false);
}

} // namespace
} // namespace stvx::test
