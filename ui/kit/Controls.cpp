/*
 * Implements the child controls: each constructor takes a control id from the owning form, creates
 * its window with the shared UI font and registers the handle with the form, which routes
 * WM_COMMAND, WM_NOTIFY and parent resizes back through Command, Notify and ApplyAnchors.
 * SetAnchors records the control's distances to the parent's right and bottom client edges, and
 * ApplyAnchors re-applies them when the form lays out that parent. The concrete controls mostly
 * wrap standard window messages and raise their NotifyEvent handlers from Command. InitControls
 * has to run before any control of a common-controls class is created.
 */
#include "ui/kit/Controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>

#include "ui/kit/Font.h"
#include "ui/kit/Form.h"
#include "ui/kit/Menu.h"

namespace kit {

void InitControls() {
    // The braces set dwSize, the first member, and zero the rest before dwICC is filled in.
    INITCOMMONCONTROLSEX icc = {sizeof(icc)};
    icc.dwICC = ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                ICC_DATE_CLASSES | ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&icc);
}

// --- Control ---

Control::Control(Form* owner, std::wstring name, Kind kind, HWND parent, Bounds b,
                 const std::wstring& text, Spec spec)
    : Component(owner, std::move(name), kind), parent_(parent), captioned_(spec.captioned) {
    // The form's counter gives each control its own child id, passed as the HMENU argument; the
    // form's DM_GETDEFID answer reads it back with GetDlgCtrlID.
    const int id = owner->NextId();
    hwnd_ = CreateWindowExW(spec.exStyle, spec.windowClass, text.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | spec.style, b.x, b.y, b.w,
                            b.h, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("CreateWindowExW failed for a control");
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    // Once registered, the form finds this object by its handle for WM_COMMAND, WM_NOTIFY and
    // WM_CTLCOLORSTATIC.
    owner->RegisterControl(hwnd_, this);
}

// The window goes with its parent; a control is never destroyed on its own.
Control::~Control() = default;

std::wstring Control::Text() const {
    const int n = GetWindowTextLengthW(hwnd_);
    // One extra character holds the terminator; the resize trims the string to the count actually
    // copied, e.g. "OK" has length 2, a buffer of 3 and ends with 2 characters.
    std::wstring text(n + 1, L'\0');
    text.resize(GetWindowTextW(hwnd_, text.data(), n + 1));
    return text;
}

void Control::SetText(const std::wstring& text) {
    SetWindowTextW(hwnd_, text.c_str());
}

Bounds Control::GetBounds() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    // GetWindowRect gives screen coordinates; the RECT's two corners are mapped as two POINTs into
    // the parent's client coordinates, the ones MoveWindow takes.
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetBounds(Bounds b) {
    MoveWindow(hwnd_, b.x, b.y, b.w, b.h, TRUE);
    // The margins are measured again, so later parent resizes keep the new position instead of the
    // old distances.
    SetAnchors(anchors_);
}

void Control::SetAnchors(unsigned anchors) {
    anchors_ = anchors;
    RECT rc{};
    GetClientRect(parent_, &rc);
    const Bounds b = GetBounds();
    // For example, a client width of 400 and a control at x 300 with width 80 give a right margin
    // of 20.
    rightMargin_ = rc.right - (b.x + b.w);
    bottomMargin_ = rc.bottom - (b.y + b.h);
}

void Control::ApplyAnchors(int pw, int ph) {
    // A control anchored only left and top keeps its place, so nothing is moved.
    if ((anchors_ & (akRight | akBottom)) == 0) return;
    Bounds b = GetBounds();
    // With both left and right the width stretches, with right alone the control slides: parent
    // width 500, margin 20, x 300 gives width 180; or, with width 80, x becomes 400.
    if (anchors_ & akRight) {
        if (anchors_ & akLeft)
            b.w = pw - rightMargin_ - b.x;
        else
            b.x = pw - rightMargin_ - b.w;
    }
    if (anchors_ & akBottom) {
        if (anchors_ & akTop)
            b.h = ph - bottomMargin_ - b.y;
        else
            b.y = ph - bottomMargin_ - b.h;
    }
    // When the parent shrinks below the margins the computed size turns negative and is clamped to
    // zero.
    MoveWindow(hwnd_, b.x, b.y, b.w < 0 ? 0 : b.w, b.h < 0 ? 0 : b.h, TRUE);
}

// --- simple controls ---

Label::Label(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::Label, parent, b, caption,
              {L"STATIC", SS_LEFT, 0, true}) {}

Button::Button(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption,
               bool isDefault)
    : Control(
          owner, std::move(name), Kind::Button, parent, b, caption,
          {L"BUTTON", WS_TABSTOP | DWORD(isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, true}) {}

void Button::Command(WORD code) {
    if (code == BN_CLICKED) Click();
}

void Button::Click() {
    if (OnClick) OnClick(this);
    // OnClick runs first; ModalResult only takes effect while the form runs its modal loop, which
    // stops once the result is non-zero.
    if (ModalResult != 0 && Owner()->IsModal()) Owner()->SetModalResult(ModalResult);
}

CheckBox::CheckBox(Form* owner, std::wstring name, HWND parent, Bounds b,
                   const std::wstring& caption, Kind kind)
    : Control(owner, std::move(name), kind, parent, b, caption,
              {L"BUTTON",
               WS_TABSTOP | DWORD(kind == Kind::RadioButton ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX),
               0, true}) {}

bool CheckBox::Checked() const {
    // An indeterminate state counts as unchecked.
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick(this);
}

RadioButton::RadioButton(Form* owner, std::wstring name, HWND parent, Bounds b,
                         const std::wstring& caption, bool firstOfGroup)
    : CheckBox(owner, std::move(name), parent, b, caption, Kind::RadioButton) {
    // WS_GROUP is added after creation; it starts a new group of auto radio buttons, which clear
    // one another only within a group.
    if (firstOfGroup)
        SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_GROUP);
}

GroupBox::GroupBox(Form* owner, std::wstring name, HWND parent, Bounds b,
                   const std::wstring& caption)
    : Control(owner, std::move(name), Kind::GroupBox, parent, b, caption,
              {L"BUTTON", BS_GROUPBOX, 0, true}) {}

Edit::Edit(Form* owner, std::wstring name, HWND parent, Bounds b, DWORD extraStyle)
    : Control(owner, std::move(name), Kind::Edit, parent, b, L"",
              {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | extraStyle, WS_EX_CLIENTEDGE, false}) {}

void Edit::Command(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange(this);
}

Memo::Memo(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::Memo, parent, b, L"",
              {L"EDIT",
               WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                   WS_VSCROLL | WS_HSCROLL,
               WS_EX_CLIENTEDGE, false}) {
    SendMessageW(hwnd_, EM_LIMITTEXT, 0, 0); // no 32K limit on the log page
}

void Memo::SetPopupMenu(PopupMenu* menu) {
    popupSubclass_ = WindowSubclass(hwnd_, [menu](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        // Every other message goes on to the edit control unchanged; the captured menu has to
        // outlive this subclass.
        if (msg != WM_CONTEXTMENU) return DefSubclassProc(hwnd, msg, wp, lp);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (pt.x == -1 && pt.y == -1) GetCursorPos(&pt); // from the keyboard
        menu->Popup(pt.x, pt.y);
        return LRESULT{0};
    });
}

void Memo::AddLine(const std::wstring& line) {
    const int end = GetWindowTextLengthW(hwnd_);
    // An empty selection at the end puts the caret there, so EM_REPLACESEL appends without
    // resetting the whole text.
    SendMessageW(hwnd_, EM_SETSEL, end, end);
    // Only a non-empty text gets a leading break: adding "a" then "b" gives "a\r\nb", with no
    // blank first line.
    const std::wstring text = end > 0 ? L"\r\n" + line : line;
    SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

ComboBox::ComboBox(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::ComboBox, parent, b, L"",
              {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, false}) {}

int ComboBox::Count() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

void ComboBox::Add(const std::wstring& item) {
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ComboBox::Clear() {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}

std::wstring ComboBox::Item(int index) const {
    const LRESULT n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, index, 0);
    // An index out of range returns CB_ERR from the length query and yields an empty string.
    if (n == CB_ERR) return L"";
    std::wstring text(n + 1, L'\0');
    SendMessageW(hwnd_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // The buffer had room for the terminator; the string keeps just the n characters.
    text.resize(n);
    return text;
}

void ComboBox::SetItem(int index, const std::wstring& text) {
    // The selection is read before the delete and restored when the replaced item was the selected
    // one, e.g. with item 2 selected, SetItem(2, ...) selects 2 again.
    const int selected = ItemIndex();
    SendMessageW(hwnd_, CB_DELETESTRING, index, 0);
    SendMessageW(hwnd_, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    if (selected == index) SetItemIndex(index);
}

int ComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index) {
    SendMessageW(hwnd_, CB_SETCURSEL, index, 0);
}

void ComboBox::Command(WORD code) {
    if (code == CBN_SELCHANGE && OnChange) OnChange(this);
}

StatusBar::StatusBar(Form* owner, std::wstring name, HWND parent)
    : Control(owner, std::move(name), Kind::StatusBar, parent, {0, 0, 0, 0}, L"",
              {STATUSCLASSNAMEW, SBARS_SIZEGRIP, 0, false}) {
    // Simple mode shows a single text, the one SetSimpleText sets through SB_SIMPLEID.
    SendMessageW(hwnd_, SB_SIMPLE, TRUE, 0);
}

void StatusBar::SetSimpleText(const std::wstring& text) {
    // The same text again would only repaint the bar.
    if (text == simpleText_) return;
    simpleText_ = text;
    // The member's buffer is the one passed to the bar.
    SendMessageW(hwnd_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void StatusBar::ApplyAnchors(int, int) {
    // The status bar places itself along the parent's bottom edge on WM_SIZE, so the parent size
    // and anchor margins are not used.
    SendMessageW(hwnd_, WM_SIZE, 0, 0);
}

} // namespace kit
