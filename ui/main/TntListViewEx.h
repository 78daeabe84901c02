// The server list view: a report list view that also tells which column the user
// resized, by dragging a divider of its header or by double-clicking one.
#pragma once

#include <functional>
#include <vector>

#include "ui/kit/ListView.h"
#include "ui/kit/Subclass.h"

namespace stvx {

class TTntListViewEx : public kit::ListView {
  public:
    using TColumnResizeEvent = std::function<void(kit::Component* sender, int columnIndex)>;

    TTntListViewEx(kit::Form* owner, std::wstring name, HWND parent, kit::Bounds b);

    TColumnResizeEvent OnColumnResize;

  private:
    void CreateWnd();
    void SaveColumnWidths();
    int FindResizedColumn() const;
    LRESULT HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp);

    HWND FHeaderHandle = nullptr;
    // The header's procedure while subclassed; removed with the list view.
    kit::WindowSubclass headerSubclass_;
    bool FHeaderMouseDown = false;
    std::vector<int> FColumnWidths;
};

} // namespace stvx
