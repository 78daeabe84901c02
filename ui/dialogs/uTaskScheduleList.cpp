// The task list dialog's layout, its rows, the enabling of its buttons and the moves.
#include "ui/dialogs/uTaskScheduleList.h"

#include <string>
#include <utility>

#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/uEditTaskSchedule.h"

namespace stvx {

TfrmTaskScheduleList* frmTaskScheduleList = nullptr;

namespace {

// The client size; the list's height and the y of the button row are both derived from it.
constexpr int kClientWidth = 485;
constexpr int kClientHeight = 216;

struct ColumnSpec {
    const wchar_t* caption;
    int width;
};
// The widths add up to 453 pixels, within the list's width of 485 - 2 * 8 = 469.
constexpr ColumnSpec kColumns[] = {
    {L"#", 28}, {L"Status", 70}, {L"Execute time", 140}, {L"Operate type", 215}};
// Columns 1 to 3 hold the texts that MoveEntry swaps. Column 0 holds the row number and stays in
// place.
constexpr int kTextColumns = 3; // the columns after "#"

// Geometry, in client pixels for Tahoma 8.
constexpr int kMargin = 8;
constexpr int kListTop = 26;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;

// Weekly entries take their day names from the editor's week-day list, at indexes 0 to 6. Without
// the editor, each name stays default-constructed.
TDayNames DayNames() {
    TDayNames names;
    if (frmEditTaskSchedule)
        for (int d = 0; d < 7; ++d)
            names[d] = frmEditTaskSchedule->cmbDayOfTheWeek->Item(d);
    return names;
}

} // namespace

void FillTaskScheduleItem(kit::ListView& list, int row, TTaskScheduleItem& entry) {
    const TTaskScheduleTexts texts = FillTaskScheduleTexts(entry, DayNames());
    list.SetCell(row, 1, texts.Status);
    list.SetCell(row, 2, texts.ExecuteTime);
    list.SetCell(row, 3, texts.OperateType);
}

void TfrmTaskScheduleList::CreateComponents() {
    SetCaption(L"Task schedule");
    SetClientSize(Handle(), kClientWidth, kClientHeight);
    CenterOnScreen();
    const int width = kClientWidth - 2 * kMargin;
    lblTaskScheduleHint =
        Add<kit::Label>(L"lblTaskScheduleHint", Handle(), kit::Bounds{kMargin, 8, width, 13},
                        L"Task schedule list (Each server can set up 4 task schedule):");
    // For example, 216 - 8 - 25 - 8 - 26 = 149 pixels, so the list ends one margin above the
    // button row.
    const int listHeight = kClientHeight - kMargin - kButtonHeight - kMargin - kListTop;
    lvTaskScheduleList = Add<kit::ListView>(
        L"lvTaskScheduleList", Handle(), kit::Bounds{kMargin, kListTop, width, listHeight},
        kit::ListView::Options{.multiSelect = false, .readOnly = true});
    for (const ColumnSpec& c : kColumns)
        lvTaskScheduleList->AddColumn(c.caption, c.width);
    lvTaskScheduleList->OnSelectItem = [this](kit::Component* s) {
        lvTaskScheduleListSelectItem(s);
    };
    // A double click opens the editor on the current row, as the Edit button does.
    lvTaskScheduleList->OnDblClick = [this](kit::Component* s) { btnEditTaskScheduleClick(s); };
    CreateButtons();
    SetDefaultButton(btnOK);
    SetCancelButton(btnCancel);
}

void TfrmTaskScheduleList::CreateButtons() {
    // 216 - 8 - 25 = 183, so the buttons sit one margin above the bottom edge.
    const int y = kClientHeight - kMargin - kButtonHeight;
    const auto at = [y](int x) { return kit::Bounds{x, y, kButtonWidth, kButtonHeight}; };
    // With a step of 81, Edit sits at x 8, Move up at 89 and Move down at 170.
    const int step = kButtonWidth + kButtonGap;
    btnEditTaskSchedule = Add<kit::Button>(L"btnEditTaskSchedule", Handle(), at(kMargin), L"&Edit");
    btnEditTaskSchedule->OnClick = [this](kit::Component* s) { btnEditTaskScheduleClick(s); };
    btnMoveUp = Add<kit::Button>(L"btnMoveUp", Handle(), at(kMargin + step), L"Move &up");
    btnMoveUp->OnClick = [this](kit::Component* s) { btnMoveUpClick(s); };
    btnMoveDown = Add<kit::Button>(L"btnMoveDown", Handle(), at(kMargin + 2 * step), L"Move &down");
    btnMoveDown->OnClick = [this](kit::Component* s) { btnMoveDownClick(s); };

    // right is 477, so Cancel sits at 402 and ends on the right margin, and OK sits one step to
    // its left at 321.
    const int right = kClientWidth - kMargin;
    btnOK = Add<kit::Button>(L"btnOK", Handle(), at(right - kButtonWidth - step), L"&OK",
                             /*isDefault=*/true);
    // OK and Cancel end the dialog through ModalResult alone, with no click handler.
    btnOK->ModalResult = kit::mrOk;
    btnCancel = Add<kit::Button>(L"btnCancel", Handle(), at(right - kButtonWidth), L"&Cancel");
    btnCancel->ModalResult = kit::mrCancel;
}

void TfrmTaskScheduleList::FormShow() {
    // The edit record is cleared on each show, so Origin and Edited describe this showing only.
    TaskScheduleEdits = TTaskScheduleEdits{};
    lvTaskScheduleList->ClearRows();
    for (int k = 0; k < kTaskCount; ++k) {
        const int row = lvTaskScheduleList->AddRow(std::to_wstring(k + 1));
        FillTaskScheduleItem(*lvTaskScheduleList, row, TaskSchedules[k]);
    }
    // The handler is called directly so that the buttons' enabled states are right as the dialog
    // opens.
    lvTaskScheduleList->SetItemIndex(0);
    lvTaskScheduleListSelectItem(lvTaskScheduleList);
}

// Follows the list's current row, whatever the notification was about.
void TfrmTaskScheduleList::lvTaskScheduleListSelectItem(kit::Component*) {
    const int i = lvTaskScheduleList->ItemIndex();
    // Row 0 enables Edit and Move down but not Move up. Row 3 (the last) disables Move down. No
    // selection (-1) disables all three.
    btnEditTaskSchedule->SetEnabled(i >= 0);
    btnMoveUp->SetEnabled(i > 0);
    btnMoveDown->SetEnabled(i >= 0 && i != lvTaskScheduleList->RowCount() - 1);
}

void TfrmTaskScheduleList::btnMoveUpClick(kit::Component*) {
    const int i = lvTaskScheduleList->ItemIndex();
    // Checked against the index range as well as the button state: rows 1 to 3 move to the row
    // above.
    if (i >= 1 && i < kTaskCount) MoveEntry(i, i - 1);
}

void TfrmTaskScheduleList::btnMoveDownClick(kit::Component*) {
    const int i = lvTaskScheduleList->ItemIndex();
    // Rows 0 to 2 move to the row below.
    if (i >= 0 && i < kTaskCount - 1) MoveEntry(i, i + 1);
}

// The rows' texts move with their entries and are not computed anew; the "#" captions
// stay numbered from top to bottom.
void TfrmTaskScheduleList::MoveEntry(int i, int j) {
    // All three arrays swap together, so entry k, its origin and its edit flag stay with row k.
    std::swap(TaskSchedules[i], TaskSchedules[j]);
    std::swap(TaskScheduleEdits.Origin[i], TaskScheduleEdits.Origin[j]);
    std::swap(TaskScheduleEdits.Edited[i], TaskScheduleEdits.Edited[j]);
    for (int column = 1; column <= kTextColumns; ++column) {
        const std::wstring text = lvTaskScheduleList->Cell(i, column);
        lvTaskScheduleList->SetCell(i, column, lvTaskScheduleList->Cell(j, column));
        lvTaskScheduleList->SetCell(j, column, text);
    }
    // The selection follows the moved entry, so repeated clicks keep moving it. The handler then
    // sets the buttons for its new row.
    lvTaskScheduleList->SetItemIndex(j);
    lvTaskScheduleListSelectItem(lvTaskScheduleList);
}

} // namespace stvx
