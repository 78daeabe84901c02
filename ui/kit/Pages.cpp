// Page control and its tab sheets. A sheet is a plain container window that passes its
// children's commands and notifications on to the form, so a control behaves the same
// whether it sits on a sheet or on the form itself.
#include <windows.h>

#include <commctrl.h>

#include "core/ExceptionReport.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"

namespace kit {
namespace {

const wchar_t kSheetClass[] = L"TTabSheet.UnicodeClass";

// The form is found through the root window's GWLP_USERDATA, so a sheet inside another sheet
// reaches the same form. Until that pointer is set, relayed messages fall through to
// DefWindowProcW.
LRESULT SheetMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    // Colour requests go to the form as well, so the form answers them for controls on a sheet as
    // it does for its own.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (auto* form = reinterpret_cast<Form*>(
                GetWindowLongPtrW(GetAncestor(hwnd, GA_ROOT), GWLP_USERDATA)))
            return form->Relay(msg, wp, lp);
        break;
    // WM_SIZE is answered with 0 here whether or not a form was found.
    case WM_SIZE:
        if (auto* form = reinterpret_cast<Form*>(
                GetWindowLongPtrW(GetAncestor(hwnd, GA_ROOT), GWLP_USERDATA)))
            form->LayoutChildren(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The handlers of the controls on a sheet run from here, so they are guarded here as well
// as on the form.
LRESULT CALLBACK SheetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return stvx::CallReportingErrors([&] { return SheetMessage(hwnd, msg, wp, lp); });
}

// Registers the class once, on first use. The result of the registration is not checked: the class
// name is returned either way.
const wchar_t* SheetClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc = {sizeof(wc)};
        wc.lpfnWndProc = SheetProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kSheetClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    return kSheetClass;
}

} // namespace

// The sheet is a child of the tab control's window. WS_EX_CONTROLPARENT lets tab navigation reach
// the sheet's children. The initial 10x10 size lasts only until AddPage calls LayoutPages.
TabSheet::TabSheet(Form* owner, std::wstring name, PageControl* pages, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::TabSheet, pages->Handle(), {0, 0, 10, 10}, L"",
              {SheetClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, true}),
      pages_(pages), caption_(caption) {}

// Returns -1 for a sheet not yet in the list. This happens while AddPage has built the sheet but
// not yet pushed it.
int TabSheet::PageIndex() const {
    for (int i = 0; i < pages_->PageCount(); ++i)
        if (pages_->Page(i) == this) return i;
    return -1;
}

void TabSheet::SetCaption(const std::wstring& text) {
    caption_ = text;
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = caption_.data();
    SendMessageW(pages_->Handle(), TCM_SETITEMW, PageIndex(), reinterpret_cast<LPARAM>(&item));
}

PageControl::PageControl(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::PageControl, parent, b, L"",
              {WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false}) {}

// The order matters. The tab item goes at the end, at index pages_.size() before the push. The
// sheets are then sized. Finally one sheet is shown. For the first page TCM_GETCURSEL gives -1, so
// page 0 is selected. Adding a second page keeps index 0, which hides the new page.
TabSheet* PageControl::AddPage(std::wstring name, const std::wstring& caption) {
    TabSheet* sheet = Owner()->Add<TabSheet>(std::move(name), this, caption);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    std::wstring text = caption;
    item.pszText = text.data();
    SendMessageW(hwnd_, TCM_INSERTITEMW, pages_.size(), reinterpret_cast<LPARAM>(&item));
    pages_.push_back(sheet);
    LayoutPages();
    SetActivePageIndex(ActivePageIndex() < 0 ? 0 : ActivePageIndex());
    return sheet;
}

int PageControl::ActivePageIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
}

// Only the sheet at index stays visible. An index outside the pages hides them all.
void PageControl::SetActivePageIndex(int index) {
    SendMessageW(hwnd_, TCM_SETCURSEL, index, 0);
    for (int i = 0; i < PageCount(); ++i)
        pages_[i]->SetVisible(i == index);
}

// TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area below the tabs. Every
// sheet gets that same rectangle.
void PageControl::LayoutPages() {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    SendMessageW(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    for (TabSheet* sheet : pages_)
        MoveWindow(sheet->Handle(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void PageControl::ApplyAnchors(int pw, int ph) {
    Control::ApplyAnchors(pw, ph);
    LayoutPages();
}

// TCN_SELCHANGE arrives after the selection has changed, so the new index is read back.
void PageControl::Notify(NMHDR* hdr, LRESULT&) {
    if (hdr->code == TCN_SELCHANGE) SetActivePageIndex(ActivePageIndex());
}

} // namespace kit
