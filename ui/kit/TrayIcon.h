// The notification-area ("tray") icon: an icon with a hint and a popup menu. A left
// click raises OnClick, a double click runs the popup menu's default item, a right click
// opens the menu. When the shell restarts (the taskbar is created anew) a visible icon
// adds itself again.
#pragma once

#include <windows.h>

#include <string>

#include "ui/kit/Component.h"
#include "ui/kit/Handles.h"

namespace kit {

class PopupMenu;

class TrayIcon : public Component {
  public:
    TrayIcon(Form* owner, std::wstring name);
    ~TrayIcon() override;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const std::wstring& Hint() const { return hint_; }
    void SetHint(const std::wstring& hint);
    void SetIcon(HICON icon); // not owned
    void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }

    NotifyEvent OnClick;

    // The window that receives the icon's notifications (for tests).
    HWND WindowHandle() const { return window_.get(); }

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnNotify(UINT event);
    bool Notify(DWORD action);

    UniqueWindow window_;
    PopupMenu* popup_ = nullptr;
    HICON icon_ = nullptr;
    std::wstring hint_;
    bool visible_ = false;
    UINT taskbarCreated_ = 0;
};

} // namespace kit
