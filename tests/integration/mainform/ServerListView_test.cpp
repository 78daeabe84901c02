// The server list view of the real main form: its columns, its selection rules and the
// report of a resized column.
#include "tests/integration/mainform/MainFormFixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "core/ServerRows.h"

namespace stvx::test {
namespace {

// The captions and widths are compared by index against the table; the window style bits are
// checked further down.
TEST(ServerListView, TenColumnsWithTheirCaptionsAndWidths) {
    const struct {
        const wchar_t* caption;
        int width;
    } expected[] = {
        {L"Server Name", 100},     {L"IP Address", 95}, {L"Port", 45},
        {L"Executable File", 200}, {L"Priority", 65},   {L"Process Status", 100},
        {L"Network Status", 110},  {L"Map", 100},       {L"Players", 65},
        {L"Restarts", 65},
    };
    auto* lv = Form().lvServerList;
    // Fails the build if the table and kServerListColumnCount differ in length, so the loop can
    // index expected by column without running off either end.
    static_assert(std::size(expected) == kServerListColumnCount);
    // An ASSERT, so the loop never asks for the caption or width of a column the control does not
    // have.
    ASSERT_EQ(lv->ColumnCount(), kServerListColumnCount);
    for (int i = 0; i < kServerListColumnCount; ++i) {
        EXPECT_EQ(lv->ColumnCaption(i), expected[i].caption) << i;
        EXPECT_EQ(lv->ColumnWidth(i), expected[i].width) << i;
    }
    // LVS_TYPEMASK isolates the view-type bits, because LVS_REPORT is one value among several in
    // those bits rather than a flag of its own.
    const LONG_PTR style = GetWindowLongPtrW(lv->Handle(), GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
    // A clear LVS_SINGLESEL means several rows can be selected at once, which the next test relies
    // on.
    EXPECT_FALSE(style & LVS_SINGLESEL);
    EXPECT_FALSE(style & LVS_EDITLABELS);
    // Full-row selection is an extended style, kept apart from GWL_STYLE, so it is read with its
    // own macro.
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(lv->Handle()) & LVS_EX_FULLROWSELECT);
}

// ItemIndex gives the lowest selected row, not the one selected last: rows 4 and then 2 selected
// gives 2.
TEST(ServerListView, CurrentRowIsTheLowestSelected) {
    auto* lv = Form().lvServerList;
    // The form is shared by every test, so rows left by earlier tests are removed first, and the
    // rows added here are removed at the end.
    lv->ClearRows();
    for (int i = 0; i < 5; ++i)
        lv->AddRow(L"server " + std::to_wstring(i));
    // With nothing selected, ItemIndex gives -1.
    EXPECT_EQ(lv->ItemIndex(), -1);
    lv->SetSelected(4, true);
    lv->SetSelected(2, true);
    EXPECT_EQ(lv->ItemIndex(), 2);
    EXPECT_EQ(lv->SelCount(), 2);
    // Column 9 is the last of the ten (Restarts), so writing it and reading it back checks the
    // highest column index.
    lv->SetCell(3, 9, L"7");
    EXPECT_EQ(lv->Cell(3, 9), L"7");
    lv->ClearRows();
}

// Every cell of the program's copy against what the control shows.
void ExpectCopyAsShown(const char* step) {
    auto* lv = Form().lvServerList;
    // RowCount is the program's copy and ControlRowCount asks the control; the ASSERT stops the
    // cell loop from comparing rows that only one side has.
    ASSERT_EQ(lv->RowCount(), ControlRowCount(lv->Handle())) << step;
    for (int row = 0; row < lv->RowCount(); ++row)
        for (int column = 0; column < kServerListColumnCount; ++column)
            EXPECT_EQ(lv->Cell(row, column), ShownCell(row, column))
                << step << " row " << row << " column " << column;
}

// Joins the shown first-column texts, so single-letter names make the row order readable, e.g.
// L"BCAD".
std::wstring Captions() {
    auto* lv = Form().lvServerList;
    std::wstring names;
    for (int row = 0; row < lv->RowCount(); ++row)
        names += ShownCell(row, 0);
    return names;
}

// The copy of the shown texts follows rows that move, come and go; a cell written with
// its own text again sends the control nothing, any other text shows at once.
TEST(ServerListView, ShownTextsFollowEveryRowChangeAndUnchangedCellsAreNotWritten) {
    auto* lv = Form().lvServerList;
    lv->ClearRows();
    auto addRow = [lv](int at, const wchar_t* name) {
        lv->InsertRow(at, name);
        // An index past the end is expected to append. With four rows, addRow(99, L"F") gives 99 <
        // 5 false, so the cells are written to row 4.
        const int row = at < lv->RowCount() ? at : lv->RowCount() - 1;
        // Column 0 holds the name, and columns 1 to 9 get the name plus the column number, e.g.
        // L"E3".
        for (int column = 1; column < kServerListColumnCount; ++column)
            lv->SetCell(row, column, std::wstring(name) + std::to_wstring(column));
    };
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        addRow(lv->RowCount(), name);
    // The steps run in order, and each one's expected captions follow from the rows the previous
    // step left. For example, MoveRow(0, 2) on ABCD takes A out and puts it at index 2, giving
    // BCAD.
    const struct {
        const char* step;
        std::function<void()> act;
        const wchar_t* captions;
    } steps[] = {
        {"filled", [] {}, L"ABCD"},
        {"moved down", [lv] { lv->MoveRow(0, 2); }, L"BCAD"},
        {"moved up", [lv] { lv->MoveRow(3, 0); }, L"DBCA"},
        {"deleted", [lv] { lv->DeleteRow(1); }, L"DCA"},
        {"inserted", [&] { addRow(1, L"E"); }, L"DECA"},
        {"inserted past the end", [&] { addRow(99, L"F"); }, L"DECAF"},
        {"cell changed", [lv] { lv->SetCell(2, 9, L"7"); }, L"DECAF"},
        {"cleared and refilled",
         [&] {
             lv->ClearRows();
             addRow(0, L"G");
             // Inserting H at row 0 after G puts it ahead of G, hence L"HG".
             addRow(0, L"H");
         },
         L"HG"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Captions(), step.captions) << step.step;
        ExpectCopyAsShown(step.step);
    }

    // Counting starts here, so the writes made by the steps above are not counted.
    ReceivedMessages received(lv->Handle());
    // Each cell is written back with its own text; the expectation below wants the control to
    // receive nothing for these writes.
    for (int row = 0; row < lv->RowCount(); ++row)
        for (int column = 0; column < kServerListColumnCount; ++column)
            lv->SetCell(row, column, lv->Cell(row, column));
    // These reads come before the count check, so they must be answered without sending the
    // control anything either.
    EXPECT_EQ(lv->RowCount(), 2);
    EXPECT_EQ(lv->ColumnCount(), kServerListColumnCount);
    EXPECT_EQ(received.all, 0) << "texts and counts rewritten unchanged";
    // A different text gives exactly one text write, and it shows at once.
    lv->SetCell(1, stvx::colProcessStatus, L"Lost (1/2)");
    EXPECT_EQ(received.textWrites, 1);
    EXPECT_EQ(ShownCell(1, stvx::colProcessStatus), L"Lost (1/2)");
    lv->ClearRows();
}

// Drives the header the way a click does: button down on a column title, a width that
// changes meanwhile (or not), button up.
struct HeaderClick {
    int column; // the column whose width changes, -1 for none
    // The width set between button down and button up, and the width expected in the INI file when
    // a column is reported.
    int newWidth;
    // Sends a double click for both the press and the release, in place of button down and button
    // up.
    bool doubleClick;
    int reported; // the column reported, -1 for no report
};

class ColumnResize : public ::testing::TestWithParam<HeaderClick> {};

TEST_P(ColumnResize, ReportsTheFirstChangedColumnOnceAndStoresItsWidth) {
    const HeaderClick c = GetParam();
    auto& form = Form();
    auto* lv = form.lvServerList;
    // With the INI file deleted, any stored width can only come from this click.
    DeleteIniFile();
    // Every column starts at 80, so the case that sets column 3 to 80 changes nothing.
    for (int i = 0; i < 10; ++i)
        lv->SetColumnWidth(i, 80);

    std::vector<int> reports;
    // The form's own handler is chained so it still stores the width. It is restored before any
    // assertion, so the wrapper holding references to these locals is never left installed.
    auto saved = lv->OnColumnResize;
    lv->OnColumnResize = [&](kit::Component* s, int i) {
        reports.push_back(i);
        saved(s, i);
    };
    HWND header = ListView_GetHeader(lv->Handle());
    // Header client coordinates (20, 5) lie on the first title, well left of its divider at width
    // 80.
    const LPARAM onTitle = MAKELPARAM(20, 5);
    SendMessageW(header, c.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, onTitle);
    // Changing the width between the press and the release stands in for a drag during the click.
    if (c.column >= 0) lv->SetColumnWidth(c.column, c.newWidth);
    if (c.doubleClick) {
        SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, onTitle);
    } else {
        SendMessageW(header, WM_LBUTTONUP, 0, onTitle);
    }
    lv->OnColumnResize = saved;

    if (c.reported < 0) {
        EXPECT_TRUE(reports.empty());
    } else {
        ASSERT_EQ(reports, std::vector<int>{c.reported});
        // For column 3 the key is L"lvServerList.Column[3].Width".
        const std::wstring key = L"lvServerList.Column[" + std::to_wstring(c.reported) + L"].Width";
        EXPECT_EQ(IniValue(key.c_str()), std::to_wstring(c.newWidth)) << key;
    }
}

// The cases are: no change, no report; column 3 to 150, reported; column 0 to 33, reported; column
// 3 to its own 80, no report.
INSTANTIATE_TEST_SUITE_P(Clicks, ColumnResize,
                         ::testing::Values(HeaderClick{-1, 0, false, -1},
                                           HeaderClick{3, 150, false, 3},
                                           HeaderClick{0, 33, false, 0},
                                           HeaderClick{3, 80, false, -1}));

// A double click on the divider after a column, with the messages a mouse sends for it:
// down, up, double click, up. The list view fits the column to its texts, and that width
// is reported once and stored.
TEST(ServerListView, DoubleClickOnADividerStoresTheFittedWidth) {
    auto& form = Form();
    auto* lv = form.lvServerList;
    DeleteIniFile();
    for (int i = 0; i < kServerListColumnCount; ++i)
        lv->SetColumnWidth(i, 80);
    lv->ClearRows();
    lv->AddRow(L"server");
    // Column 3 is Executable File; this long path is what the double click fits the column to.
    lv->SetCell(0, 3, L"C:\\Games\\Servers\\Counter-Strike Source\\srcds_dedicated_server.exe");

    std::vector<int> reports;
    auto saved = lv->OnColumnResize;
    lv->OnColumnResize = [&](kit::Component* s, int i) {
        reports.push_back(i);
        saved(s, i);
    };
    HWND header = ListView_GetHeader(lv->Handle());
    RECT item{};
    ASSERT_TRUE(Header_GetItemRect(header, 3, &item));
    // One pixel inside the right edge of header item 3, at its vertical middle, which is on the
    // divider after column 3.
    const LPARAM onDivider = MAKELPARAM(item.right - 1, (item.top + item.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, onDivider);
    SendMessageW(header, WM_LBUTTONUP, 0, onDivider);
    SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, onDivider);
    SendMessageW(header, WM_LBUTTONUP, 0, onDivider);
    lv->OnColumnResize = saved;

    // The fitted width is read from the control after the clicks, since the test does not set it.
    const int fitted = lv->ColumnWidth(3);
    EXPECT_GT(fitted, 200) << "fitted to the long path";
    EXPECT_EQ(reports, std::vector<int>{3});
    EXPECT_EQ(IniValue(L"lvServerList.Column[3].Width"), std::to_wstring(fitted));
    lv->ClearRows();
    // The INI file is deleted again so the stored width does not reach later tests.
    DeleteIniFile();
}

} // namespace
} // namespace stvx::test
