// Reordering the servers by dragging rows of the real server list with mouse messages:
// the rows, ServerList and the saved list file end in the same new order.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/AppDir.h"
#include "core/RecordText.h"
#include "core/uTypes.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/Pump.h"

namespace stvx::test {
namespace {

// Five servers A..E, each row showing its record, with the given rows selected.
void FillList(std::initializer_list<int> selected) {
    auto& f = Form();
    stvx::ServerList->Clear();
    f.lvServerList->ClearRows();
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) {
        auto record = stvx::NewServerRecord();
        stvx::SetFieldText(record->ServerName, name);
        stvx::ServerList->Add(std::move(record));
        const int row = f.lvServerList->AddRow(name);
        f.lvServerList->SetCell(row, 3, std::wstring(L"C:\\srv\\") + name + L"\\hlds.exe");
    }
    for (int row : selected)
        f.lvServerList->SetSelected(row, true);
    DeleteFileW((stvx::AppDir + L"stvx.l24").c_str());
}

std::wstring Rows() {
    std::wstring order;
    for (int i = 0; i < Form().lvServerList->RowCount(); ++i) {
        order += ShownCell(i, 0);
        // Every row still shows its own record's other texts.
        EXPECT_EQ(ShownCell(i, 3), L"C:\\srv\\" + ShownCell(i, 0) + L"\\hlds.exe");
    }
    return order;
}

std::wstring Records() {
    std::wstring order;
    for (int i = 0; i < stvx::ServerList->Count(); ++i)
        order += stvx::FieldText(stvx::ServerList->Get(i)->ServerName);
    return order;
}

// The names in the saved list file, or "(none)" when nothing was saved.
std::wstring Saved() {
    std::ifstream in(std::filesystem::path(stvx::AppDir + L"stvx.l24"), std::ios::binary);
    if (!in) return L"(none)";
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::wstring order;
    for (size_t at = 0; at + sizeof(stvx::TServerRecord) <= bytes.size();
         at += sizeof(stvx::TServerRecord)) {
        stvx::TServerRecord record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        order += stvx::FieldText(record.ServerName);
    }
    return order;
}

POINT RowPoint(int row) {
    RECT r{};
    ListView_GetItemRect(Form().lvServerList->Handle(), row, &r, LVIR_LABEL);
    return {r.left + 10, (r.top + r.bottom) / 2};
}

LPARAM At(POINT p) {
    return MAKELPARAM(p.x, p.y);
}

// The left (or right) button pressed at `from`, the pointer moved to `to` with the button
// held, and released there, as queued mouse messages that the list view's own press
// handling may read too.
void Drag(POINT from, POINT to, bool right = false) {
    HWND lv = Form().lvServerList->Handle();
    const UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    const WPARAM held = right ? MK_RBUTTON : MK_LBUTTON;
    PostMessageW(lv, down, held, At(from));
    PostMessageW(lv, WM_MOUSEMOVE, held, At({(from.x + to.x) / 2, (from.y + to.y) / 2}));
    PostMessageW(lv, WM_MOUSEMOVE, held, At(to));
    PostMessageW(lv, up, 0, At(to));
    PumpFor(300);
}

TEST(DragAndDrop, MovesTheCurrentRowAndItsRecordAndSavesTheNewOrder) {
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        int from, onto;
        const wchar_t* order;
    };
    const Case cases[] = {
        {"A onto D", {0}, 0, 3, L"BCDAE"},
        {"D onto A", {3}, 3, 0, L"DABCE"},
        {"B and D selected, D onto E moves B", {1, 3}, 3, 4, L"ACDEB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillList(c.selected);
        Drag(RowPoint(c.from), RowPoint(c.onto));
        EXPECT_EQ(Rows(), c.order);
        EXPECT_EQ(Records(), c.order);
        EXPECT_EQ(Saved(), c.order);
    }
    // The moved row is not selected; the other selected row still is.
    auto* lv = Form().lvServerList;
    EXPECT_FALSE(lv->Selected(4)); // B
    EXPECT_TRUE(lv->Selected(2));  // D
}

// A spot of the list, worked out once the rows exist: `dx`, `dy` from a point near the
// bottom of row `row`'s label, or under the last row (kBelowLast).
struct Spot {
    int row;
    int dx = 0, dy = 0;
};
constexpr int kBelowLast = -1;

POINT PointAt(Spot s) {
    HWND lv = Form().lvServerList->Handle();
    RECT r{};
    const int row = s.row == kBelowLast ? Form().lvServerList->RowCount() - 1 : s.row;
    ListView_GetItemRect(lv, row, &r, LVIR_LABEL);
    if (s.row == kBelowLast) return {r.left + 10, r.bottom + 20};
    return {r.left + 10 + s.dx, r.bottom - 3 + s.dy};
}

TEST(DragAndDrop, RefusedDropsAndPressesThatAreNoDragChangeNothing) {
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        Spot from, to;
        int pressedRow, droppedRow; // what lies under the press and the release
        bool right;
    };
    const Case cases[] = {
        {"onto itself", {1}, {1}, {1, 30, 0}, 1, 1, false},
        {"onto the empty area", {1}, {1}, {kBelowLast}, 1, -1, false},
        // The press on the empty area leaves no row selected.
        {"no row selected", {}, {kBelowLast}, {3}, -1, 3, false},
        {"moved less than 5 pixels, onto the next row", {1}, {1}, {1, 4, 4}, 1, 2, false},
        {"the right button", {1}, {1}, {3}, 1, 3, true},
    };
    // A right click opens the popup menu, whose own loop would wait for a choice here.
    auto* lv = Form().lvServerList;
    kit::PopupMenu* popup = lv->GetPopupMenu();
    lv->SetPopupMenu(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillList(c.selected);
        const POINT from = PointAt(c.from), to = PointAt(c.to);
        // The drag goes where the case says, not into the header or past the list.
        EXPECT_EQ(lv->RowAt(from.x, from.y), c.pressedRow);
        EXPECT_EQ(lv->RowAt(to.x, to.y), c.droppedRow);
        Drag(from, to, c.right);
        EXPECT_EQ(Rows(), L"ABCDE");
        EXPECT_EQ(Records(), L"ABCDE");
        EXPECT_EQ(Saved(), L"(none)");
    }
    lv->SetPopupMenu(popup);
}

} // namespace
} // namespace stvx::test
