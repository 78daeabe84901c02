// A report-style list view: columns, rows of texts, multi-selection. Rows are addressed
// by index only; what a row means is its owner's business.
#pragma once

#include <windows.h>

#include <string>

#include "ui/kit/Controls.h"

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
    int ColumnCount() const;
    std::wstring ColumnCaption(int index) const;
    void SetColumnCaption(int index, const std::wstring& caption);
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int width);

    // Rows; column 0 is the item's caption, column k its sub-item k - 1.
    int RowCount() const;
    int AddRow(const std::wstring& caption);
    void InsertRow(int index, const std::wstring& caption);
    void DeleteRow(int index);
    void ClearRows();
    std::wstring Cell(int row, int column) const;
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

  private:
    PopupMenu* popup_ = nullptr;
};

} // namespace kit
