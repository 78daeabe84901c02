// A form: one top-level window of a window class of its own ("<ClassName>.UnicodeClass"),
// created once at start and shown modeless or modal again and again. The window
// procedure only dispatches: to the form's components (commands, notifications,
// timers) and to small virtual handlers that the concrete forms override.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/kit/Component.h"
#include "ui/kit/Handles.h"

namespace kit {

class Button;
class Control;
class MenuItem;
class MainMenu;
class Timer;

// Results of a modal form, as the dialogs set them.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class Form {
  public:
    // className is the form's class name, e.g. L"TfrmStavrix".
    explicit Form(std::wstring className);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the (hidden) window, then the components, then raises OnCreate.
    void Create();
    // Raises OnDestroy and destroys the window; the components go with the form object.
    void Destroy();

    HWND Handle() const { return hwnd_.get(); }
    const std::wstring& ClassName() const { return className_; }
    std::wstring WindowClassName() const { return className_ + L".UnicodeClass"; }

    std::wstring Caption() const;
    void SetCaption(const std::wstring& text);

    bool Visible() const;
    void Show();
    void Hide();
    // Asks CloseQuery; the main form then ends the application, a modal form its loop.
    void Close();
    int ShowModal();
    bool IsModal() const { return modal_; }
    int GetModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Outer size of the window.
    void SetSize(int width, int height);
    int Width() const;
    int Height() const;
    bool Maximized() const { return IsZoomed(Handle()) != FALSE; }
    void CenterOnScreen();
    void SetMinWidth(int width) { minWidth_ = width; }

    // The components in creation order; every component of the form, nested ones too.
    const std::vector<Component*>& Components() const { return order_; }
    Component* FindComponent(const std::wstring& name) const;

    HFONT Font() const;

    // The buttons that Enter and Escape press.
    void SetDefaultButton(Button* button) { defaultButton_ = button; }
    void SetCancelButton(Button* button) { cancelButton_ = button; }

    // --- plumbing for the components ---
    template <typename T, typename... Args> T* Add(Args&&... args) {
        auto c = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = c.get();
        order_.push_back(raw);
        owned_.push_back(std::move(c));
        return raw;
    }
    int NextId() { return nextId_++; }
    void RegisterControl(HWND hwnd, Control* control) { controls_[hwnd] = control; }
    void RegisterMenuItem(int id, MenuItem* item) { menuItems_[id] = item; }
    void UnregisterMenuItem(int id) { menuItems_.erase(id); }
    void RegisterTimer(UINT_PTR id, Timer* timer) { timers_[id] = timer; }
    void SetMainMenu(MainMenu* menu);
    // Relays a child container's messages (commands, notifications) to this form.
    LRESULT Relay(UINT msg, WPARAM wp, LPARAM lp);
    // Lays out the controls whose parent is `parent` after that parent was resized.
    void LayoutChildren(HWND parent);

  protected:
    // Builds the components; runs after the window exists, before FormCreate.
    virtual void CreateComponents() {}
    virtual void FormCreate() {}
    virtual void FormDestroy() {}
    // Whether the form may close (OnCloseQuery).
    virtual bool CloseQuery() { return true; }
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormResize() {}
    // Messages the form handles itself (private messages, hot keys...). Return true when
    // handled and set result.
    virtual bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // Dialog forms let Tab and Enter move between controls.
    virtual bool IsDialog() const { return true; }

  private:
    friend class Application;
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(WPARAM wp, LPARAM lp);
    LRESULT OnNotify(NMHDR* hdr);
    void OnMenuOpen(HMENU menu);
    void RegisterWindowClass() const;
    // Handles messages until the modal result is set or the application ends.
    void RunModalLoop();
    void PutGroupBoxesBehind();

    std::wstring className_;
    UniqueWindow hwnd_;
    std::vector<std::unique_ptr<Component>> owned_;
    std::vector<Component*> order_;
    std::unordered_map<HWND, Control*> controls_;
    std::unordered_map<int, MenuItem*> menuItems_;
    std::unordered_map<UINT_PTR, Timer*> timers_;
    MainMenu* mainMenu_ = nullptr;
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    int nextId_ = 100;
    int minWidth_ = 0;
    bool modal_ = false;
    int modalResult_ = mrNone;
};

} // namespace kit
