// A report-style list view: columns, rows of texts, multi-selection. Rows are addressed
// by index only; what a row means is its owner's business. Columns, rows and texts go
// through this object only: it keeps the shown texts and the counts on its side, so that
// reading them sends the control nothing and writing a cell's own text again neither.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/kit/Controls.h"
#include "ui/kit/ShownTexts.h"
#include "ui/kit/Subclass.h"

namespace kit {

class PopupMenu;

class ListView : public Control {
  public:
    struct Options {
        bool multiSelect = true;
        bool readOnly = true;
    };
    ListView(Form* owner, std::wstring name, HWND parent, Bounds b, Options options);

    // Columns
    void AddColumn(const std::wstring& caption, int width);
    int ColumnCount() const { return columns_; }
    std::wstring ColumnCaption(int index) const;
    void SetColumnCaption(int index, const std::wstring& caption);
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int width);

    // Rows; column 0 is the item's caption, column k its sub-item k - 1.
    int RowCount() const { return shown_.Rows(); }
    int AddRow(const std::wstring& caption);
    void InsertRow(int index, const std::wstring& caption);
    void DeleteRow(int index);
    void ClearRows();
    // Between the two the view is not redrawn; EndUpdate draws it once.
    void BeginUpdate() { SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0); }
    void EndUpdate();
    std::wstring Cell(int row, int column) const;
    // Sends the text only when it differs from the one the cell shows.
    void SetCell(int row, int column, const std::wstring& text);

    // Selection: the current row is the selected row with the lowest index, or -1.
    int ItemIndex() const;
    void SetItemIndex(int index); // selects and focuses that row alone
    int SelCount() const;
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);

    void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }
    PopupMenu* GetPopupMenu() const { return popup_; }

    void Notify(NMHDR* hdr, LRESULT& result) override;
    NotifyEvent OnDblClick;
    // A row became selected or lost its selection (by the user or the program).
    NotifyEvent OnSelectItem;

    // The row at a point of the client area, or -1 (the empty area, a header).
    int RowAt(int x, int y) const;
    // Moves row `from` to index `to` with all its texts; the moved row is not selected
    // afterwards, every other row keeps its selection.
    void MoveRow(int from, int to);

    // Mouse presses and a drag that the owner starts itself ("manual" drag): a drag
    // begun from OnMouseDown starts only once the pointer, with the left button held, has
    // moved Threshold pixels from the press; a release before that stays a click. While
    // it runs, OnDragOver says whether the point is a target; a release there drops.
    enum class MouseButton { Left, Right, Middle };
    std::function<void(Component* sender, MouseButton button, int x, int y)> OnMouseDown;
    std::function<void(Component* sender, Component* source, int x, int y, bool& accept)>
        OnDragOver;
    std::function<void(Component* sender, Component* source, int x, int y)> OnDragDrop;
    void BeginDrag(bool immediate, int threshold);
    bool Dragging() const { return drag_.active; }

  private:
    LRESULT MouseMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool Accepts(POINT pt);
    void EndDrag();

    PopupMenu* popup_ = nullptr;
    int columns_ = 0;
    // Filled as cells are written or read; a cell read once is not asked again.
    mutable ShownTexts shown_;
    struct DragState {
        bool pending = false; // armed by BeginDrag, waiting for the threshold
        bool active = false;
        POINT start{};
        POINT last{};
        int threshold = 0;
    } drag_;
    WindowSubclass mouse_;
};

} // namespace kit
