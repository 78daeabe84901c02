/*
 * Turns a label into a link. The constructor adds SS_NOTIFY so that clicks arrive as STN_CLICKED,
 * sets an underlined copy of the form's font, and subclasses the window so it shows the hand
 * cursor. ColorFor paints the text blue.
 */
#include "ui/kit/Link.h"

#include <commctrl.h>

#include "ui/kit/Font.h"

namespace kit {
namespace {

constexpr COLORREF kLinkColor = RGB(0, 0, 255);

// The form's font, underlined.
HFONT UnderlinedFont() {
    LOGFONTW font{};
    // Copies the form font's description so that the link matches it in face and size and differs
    // only in the underline.
    GetObjectW(UiFont(), sizeof(font), &font);
    font.lfUnderline = TRUE;
    return CreateFontIndirectW(&font);
}

} // namespace

LinkLabel::LinkLabel(Form* owner, std::wstring name, HWND parent, Bounds b,
                     const std::wstring& caption)
    : Label(owner, std::move(name), parent, b, caption), font_(UnderlinedFont()) {
    // A static control reports clicks only with SS_NOTIFY.
    SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) | SS_NOTIFY);
    // If the font could not be created, the label keeps the font it already has.
    if (font_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    cursor_ = WindowSubclass(hwnd_, [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_SETCURSOR) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // Returning TRUE stops the default handling from putting the class cursor back.
            return TRUE;
        }
        return DefSubclassProc(hwnd, msg, wp, lp);
    });
}

void LinkLabel::Command(WORD code) {
    if (code == STN_CLICKED && OnClick) OnClick(this);
}

HBRUSH LinkLabel::ColorFor(HDC dc) {
    SetTextColor(dc, kLinkColor);
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace kit
