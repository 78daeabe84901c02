/*
 * A hidden window of a shared class receives the shell's callbacks for icon id 1 and the
 * TaskbarCreated broadcast. Its procedure finds the object through GWLP_USERDATA, which is set at
 * WM_NCCREATE. Visibility, hint and icon live on the object, and Notify always sends all three.
 * This is how a re-add restores the icon as it was.
 */
#include "ui/kit/TrayIcon.h"

#include <shellapi.h>

#include <stdexcept>

#include "core/ExceptionReport.h"
#include "net/WindowMessages.h"
#include "ui/kit/Menu.h"

namespace kit {
namespace {

constexpr wchar_t kTrayWindowClass[] = L"TTrayIconWindow.UnicodeClass";
constexpr UINT kIconId = 1;

} // namespace

TrayIcon::TrayIcon(Form* owner, std::wstring name)
    : Component(owner, std::move(name), Kind::TrayIcon) {
    WNDCLASSEXW wc = {sizeof(wc)};
    // Only the first tray icon registers the class. Later ones find it already registered.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kTrayWindowClass, &wc)) {
        wc = {sizeof(wc)};
        wc.lpfnWndProc = &TrayIcon::WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kTrayWindowClass;
        RegisterClassExW(&wc);
    }
    // A hidden top-level window (not message-only): only those hear the shell's
    // broadcast when the taskbar is created again.
    window_.reset(CreateWindowExW(0, kTrayWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this));
    if (!window_) throw std::runtime_error("cannot create the tray icon window");
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

TrayIcon::~TrayIcon() {
    if (visible_) Notify(NIM_DELETE);
}

bool TrayIcon::Notify(DWORD action) {
    NOTIFYICONDATAW nid = {sizeof(nid)};
    nid.hWnd = window_.get();
    nid.uID = kIconId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = stvx::kTrayIconMessage;
    nid.hIcon = icon_;
    // lstrcpynW cuts a long hint to fit szTip, with the terminator included.
    lstrcpynW(nid.szTip, hint_.c_str(), ARRAYSIZE(nid.szTip));
    // Without a notification area (no shell) this fails; the icon's state is kept anyway
    // and applied when the taskbar appears.
    return Shell_NotifyIconW(action, &nid) != FALSE;
}

void TrayIcon::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Notify(visible ? NIM_ADD : NIM_DELETE);
}

void TrayIcon::SetHint(const std::wstring& hint) {
    hint_ = hint;
    if (visible_) Notify(NIM_MODIFY);
}

void TrayIcon::SetIcon(HICON icon) {
    icon_ = icon;
    if (visible_) Notify(NIM_MODIFY);
}

void TrayIcon::OnNotify(UINT event) {
    switch (event) {
    case WM_LBUTTONUP:
        if (OnClick) OnClick(this);
        break;
    case WM_LBUTTONDBLCLK:
        // Only the first item marked default is clicked. With none marked, nothing happens.
        if (popup_) {
            for (int i = 0; i < popup_->Count(); ++i)
                if (popup_->Item(i)->Default()) {
                    popup_->Item(i)->Click();
                    break;
                }
        }
        break;
    case WM_RBUTTONUP:
        if (popup_) {
            // The callback's parameters carry no position, so the menu opens at the cursor.
            POINT pt;
            GetCursorPos(&pt);
            popup_->Popup(pt.x, pt.y);
        }
        break;
    }
}

LRESULT TrayIcon::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == stvx::kTrayIconMessage) {
        OnNotify(static_cast<UINT>(lp));
        return 0;
    }
    // RegisterWindowMessageW returns 0 on failure. The zero check keeps message 0 from being taken
    // for the broadcast.
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
        if (visible_) Notify(NIM_ADD);
        return 0;
    }
    return DefWindowProcW(window_.get(), msg, wp, lp);
}

LRESULT CALLBACK TrayIcon::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TrayIcon*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE go to the default procedure. So do those sent during
    // CreateWindowExW, before window_ holds the handle.
    if (!self || !self->window_) return DefWindowProcW(hwnd, msg, wp, lp);
    return stvx::CallReportingErrors([&] { return self->HandleMessage(msg, wp, lp); });
}

} // namespace kit
