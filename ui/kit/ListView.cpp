/*
 * Drives a report-style list view through its messages and keeps row texts and the column count in
 * shown_, so reads come from that copy and repeated writes are skipped. Row and cell changes made
 * through InsertRow, DeleteRow, ClearRows and SetCell update shown_ only after the control reports
 * success, which keeps both sides at the same indices. Cell fills the copy as cells are read.
 * Notify turns the control's notifications into OnDblClick, OnSelectItem and the popup menu.
 */
#include "ui/kit/ListView.h"

#include <commctrl.h>

#include "ui/kit/Menu.h"

namespace kit {

ListView::ListView(Form* owner, std::wstring name, HWND parent, Bounds b, Options o)
    : Control(owner, std::move(name), Kind::ListView, parent, b, L"",
              {WC_LISTVIEWW,
               WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                   DWORD(o.multiSelect ? 0 : LVS_SINGLESEL) |
                   DWORD(o.readOnly ? 0 : LVS_EDITLABELS),
               WS_EX_CLIENTEDGE, false}) {
    // With full-row selection, a click anywhere in a row selects it, not only a click on its
    // caption.
    ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT);
    // Every window message passes through MouseMessage, which handles presses and manual drags.
    mouse_ = WindowSubclass(hwnd_, [this](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        return MouseMessage(hwnd, msg, wp, lp);
    });
}

void ListView::AddColumn(const std::wstring& caption, int width) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // pszText is a non-const pointer, so the caption is handed over as a local copy.
    std::wstring text = caption;
    col.pszText = text.data();
    col.cx = width;
    // A new column always goes after the last one: with two columns, the new one becomes sub-item
    // 2.
    col.iSubItem = ColumnCount();
    // The insert answers -1 on failure, so columns_ grows only when the control took the column.
    if (SendMessageW(hwnd_, LVM_INSERTCOLUMNW, col.iSubItem, reinterpret_cast<LPARAM>(&col)) >= 0)
        ++columns_;
}

std::wstring ListView::ColumnCaption(int index) const {
    // Captions longer than 259 characters come back cut to fit the buffer; if the call fails, buf
    // stays zeroed and the result is empty.
    wchar_t buf[260] = {};
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT;
    col.pszText = buf;
    col.cchTextMax = 260;
    SendMessageW(hwnd_, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&col));
    return buf;
}

void ListView::SetColumnCaption(int index, const std::wstring& caption) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT;
    std::wstring text = caption;
    col.pszText = text.data();
    SendMessageW(hwnd_, LVM_SETCOLUMNW, index, reinterpret_cast<LPARAM>(&col));
}

int ListView::ColumnWidth(int index) const {
    return ListView_GetColumnWidth(hwnd_, index);
}

void ListView::SetColumnWidth(int index, int width) {
    ListView_SetColumnWidth(hwnd_, index, width);
}

int ListView::AddRow(const std::wstring& caption) {
    // Asking for the index equal to the row count appends the row: in a view of 3 rows the new row
    // is 3.
    const int index = RowCount();
    InsertRow(index, caption);
    return index;
}

void ListView::InsertRow(int index, const std::wstring& caption) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    std::wstring text = caption;
    item.pszText = text.data();
    // The control puts a row asked for past the end at the end: the index it answers.
    const auto inserted =
        static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // shown_ takes the row at the index the control reports, with the caption as column 0, so both
    // sides stay at the same indices.
    if (inserted >= 0) shown_.Insert(inserted, columns_, caption);
}

void ListView::DeleteRow(int index) {
    // shown_ drops the row only when the control deleted it; otherwise the later rows would shift
    // in one and not the other.
    if (ListView_DeleteItem(hwnd_, index)) shown_.Erase(index);
}

void ListView::ClearRows() {
    ListView_DeleteAllItems(hwnd_);
    shown_.Clear();
}

void ListView::EndUpdate() {
    // Redraw is turned back on and the whole view is invalidated, because changes made while
    // redraw was off were never painted.
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

std::wstring ListView::Cell(int row, int column) const {
    if (const std::wstring* shown = shown_.Find(row, column)) return *shown;
    // When a cell is not in shown_, the control is asked with a 1024-character buffer. Longer
    // texts come back cut, and the count it returns sizes the string.
    std::wstring text(1024, L'\0');
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const LRESULT n = SendMessageW(hwnd_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text.resize(n);
    // The answer is stored, so the same cell is not asked again.
    shown_.Set(row, column, text);
    return text;
}

void ListView::SetCell(int row, int column, const std::wstring& text) {
    // Writing the text a cell already shows sends nothing.
    if (const std::wstring* shown = shown_.Find(row, column); shown && *shown == text) return;
    LVITEMW item = {};
    item.iSubItem = column;
    std::wstring copy = text;
    item.pszText = copy.data();
    // If the write fails, the cell is forgotten rather than kept, so the next read asks the
    // control what it really shows.
    if (SendMessageW(hwnd_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)))
        shown_.Set(row, column, text);
    else
        shown_.Forget(row, column);
}

int ListView::ItemIndex() const {
    // Searching from -1 returns the first selected row in index order.
    return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED);
}

void ListView::SetItemIndex(int index) {
    // Index -1 clears selection and focus from every row first, so a negative index leaves nothing
    // selected.
    ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (index >= 0)
        ListView_SetItemState(hwnd_, index, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
}

int ListView::SelCount() const {
    return ListView_GetSelectedCount(hwnd_);
}

bool ListView::Selected(int row) const {
    return (ListView_GetItemState(hwnd_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void ListView::SetSelected(int row, bool selected) {
    ListView_SetItemState(hwnd_, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void ListView::Notify(NMHDR* hdr, LRESULT&) {
    switch (hdr->code) {
    case NM_DBLCLK:
        if (OnDblClick) OnDblClick(this);
        break;
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
        // Only a change of the selected bit counts; focus and other state changes raise no event.
        const bool selectionChanged = (change->uChanged & LVIF_STATE) &&
                                      ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
        if (selectionChanged && OnSelectItem) OnSelectItem(this);
        break;
    }
    case LVN_ENDLABELEDITW: {
        // The control takes an edited caption only when told to: asked again next time.
        const auto* edit = reinterpret_cast<NMLVDISPINFOW*>(hdr);
        shown_.Forget(edit->item.iItem, 0);
        break;
    }
    case NM_RCLICK:
        if (popup_) {
            POINT pt;
            // The menu opens at the current cursor position in screen coordinates.
            GetCursorPos(&pt);
            popup_->Popup(pt.x, pt.y);
        }
        break;
    }
}

} // namespace kit
