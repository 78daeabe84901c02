// Named components of a form. A form lists its components in creation order and finds
// them by name and kind, which is how a language file reaches every caption.
#pragma once

#include <functional>
#include <string>

namespace kit {

class Form;

enum class Kind {
    Label,
    Button,
    CheckBox,
    RadioButton,
    Edit,
    Memo,
    ComboBox,
    GroupBox,
    UpDown,
    HotKey,
    DateTimePicker,
    ListView,
    PageControl,
    TabSheet,
    StatusBar,
    MainMenu,
    PopupMenu,
    MenuItem,
    Timer,
    TrayIcon,
    OpenDialog,
    Other,
};

class Component;
using NotifyEvent = std::function<void(Component* sender)>;

class Component {
  public:
    Component(Form* owner, std::wstring name, Kind kind);
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::wstring& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    Form* Owner() const { return owner_; }

    // Captioned kinds (labels, buttons, menu items, tab sheets...) override these.
    virtual bool HasCaption() const { return false; }
    virtual std::wstring Caption() const { return {}; }
    virtual void SetCaption(const std::wstring&) {}

  private:
    Form* owner_;
    std::wstring name_;
    Kind kind_;
};

} // namespace kit
