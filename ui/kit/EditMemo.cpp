#include "ui/kit/EditMemo.h"

#include <commctrl.h>

namespace kit {

// No ES_AUTOHSCROLL: the text wraps at the right edge. No ES_WANTRETURN, yet a multi-line
// edit outside a dialog box inserts a break for the Enter key's character all the same;
// the subclass drops that character (Ctrl+Enter's line feed is left to the control).
EditMemo::EditMemo(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::Memo, parent, b, L"",
              {L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE, false}),
      noReturn_(hwnd_, [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
          if (msg == WM_CHAR && wp == L'\r') return LRESULT{0};
          return DefSubclassProc(hwnd, msg, wp, lp);
      }) {}

} // namespace kit
