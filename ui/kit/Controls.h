// Child-window components: the standard controls the forms are built from. Each is
// created at once as a child of its parent window (the form or a container such as a
// tab sheet) and lays itself out by its anchors when that parent is resized.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/kit/Component.h"
#include "ui/kit/Subclass.h"

namespace kit {

enum Anchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

struct Bounds {
    int x, y, w, h;
};

class Control : public Component {
  public:
    struct Spec {
        const wchar_t* windowClass;
        DWORD style;
        DWORD exStyle;
        bool captioned;
    };
    Control(Form* owner, std::wstring name, Kind kind, HWND parent, Bounds bounds,
            const std::wstring& text, Spec spec);
    ~Control() override;

    HWND Handle() const { return hwnd_; }
    HWND ParentHandle() const { return parent_; }

    bool HasCaption() const override { return captioned_; }
    std::wstring Caption() const override { return Text(); }
    void SetCaption(const std::wstring& text) override { SetText(text); }

    std::wstring Text() const;
    void SetText(const std::wstring& text);
    bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    void SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }
    bool Visible() const { return IsWindowVisible(hwnd_) != FALSE; }
    void SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }
    void SetBounds(Bounds b);
    Bounds GetBounds() const;
    void SetFocus() { ::SetFocus(hwnd_); }

    // Anchored sides keep their distance to the parent's matching edge.
    void SetAnchors(unsigned anchors);
    virtual void ApplyAnchors(int parentWidth, int parentHeight);

    // WM_COMMAND and WM_NOTIFY of this control, dispatched by the form.
    virtual void Command(WORD) {}
    virtual void Notify(NMHDR*, LRESULT&) {}
    // WM_CTLCOLORSTATIC of this control: a brush to paint it with, or nullptr for the
    // system's colours.
    virtual HBRUSH ColorFor(HDC) { return nullptr; }

  protected:
    HWND hwnd_ = nullptr;
    HWND parent_ = nullptr;

  private:
    bool captioned_;
    unsigned anchors_ = akLeft | akTop;
    int rightMargin_ = 0, bottomMargin_ = 0;
};

class Label : public Control {
  public:
    Label(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption);
};

class Button : public Control {
  public:
    Button(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption,
           bool isDefault = false);
    void Command(WORD code) override;
    void Click();
    NotifyEvent OnClick;
    // A non-zero result ends the modal form with it when the button is clicked.
    int ModalResult = 0;
};

class CheckBox : public Control {
  public:
    CheckBox(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption,
             Kind kind = Kind::CheckBox);
    bool Checked() const;
    void SetChecked(bool checked);
    void Command(WORD code) override;
    NotifyEvent OnClick;
};

class RadioButton : public CheckBox {
  public:
    RadioButton(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption,
                bool firstOfGroup);
};

class GroupBox : public Control {
  public:
    GroupBox(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption);
};

class Edit : public Control {
  public:
    Edit(Form* owner, std::wstring name, HWND parent, Bounds b, DWORD extraStyle = 0);
    void SetMaxLength(int chars) { SendMessageW(hwnd_, EM_LIMITTEXT, chars, 0); }
    void SetReadOnly(bool ro) { SendMessageW(hwnd_, EM_SETREADONLY, ro, 0); }
    void Command(WORD code) override;
    NotifyEvent OnChange;
};

// A multi-line, read-only text with both scroll bars (the log page).
class PopupMenu;

class Memo : public Control {
  public:
    Memo(Form* owner, std::wstring name, HWND parent, Bounds b);
    // Replaces the edit control's own context menu.
    void SetPopupMenu(PopupMenu* menu);
    void AddLine(const std::wstring& line);
    void Clear() { SetText(L""); }
    void SelectAll() { SendMessageW(hwnd_, EM_SETSEL, 0, -1); }
    void CopyToClipboard() { SendMessageW(hwnd_, WM_COPY, 0, 0); }

  private:
    WindowSubclass popupSubclass_;
};

class ComboBox : public Control {
  public:
    ComboBox(Form* owner, std::wstring name, HWND parent, Bounds b);
    int Count() const;
    void Add(const std::wstring& item);
    void Clear();
    std::wstring Item(int index) const;
    void SetItem(int index, const std::wstring& text);
    int ItemIndex() const;
    void SetItemIndex(int index);
    void Command(WORD code) override;
    NotifyEvent OnChange;
};

class StatusBar : public Control {
  public:
    StatusBar(Form* owner, std::wstring name, HWND parent);
    void SetSimpleText(const std::wstring& text);
    std::wstring SimpleText() const { return simpleText_; }
    void ApplyAnchors(int parentWidth, int parentHeight) override;

  private:
    std::wstring simpleText_;
};

class PageControl;

// One page of a page control: a container whose children are laid out with it.
class TabSheet : public Control {
  public:
    TabSheet(Form* owner, std::wstring name, PageControl* pages, const std::wstring& caption);
    bool HasCaption() const override { return true; }
    std::wstring Caption() const override { return caption_; }
    void SetCaption(const std::wstring& text) override;
    int PageIndex() const;

  private:
    PageControl* pages_;
    std::wstring caption_;
};

class PageControl : public Control {
  public:
    PageControl(Form* owner, std::wstring name, HWND parent, Bounds b);
    TabSheet* AddPage(std::wstring name, const std::wstring& caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* Page(int index) const { return pages_.at(index); }
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    void ApplyAnchors(int parentWidth, int parentHeight) override;
    void Notify(NMHDR* hdr, LRESULT& result) override;

  private:
    void LayoutPages();
    std::vector<TabSheet*> pages_;
};

// Registers the common controls the forms use; called once before the first form.
void InitControls();

} // namespace kit
