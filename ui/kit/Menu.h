// Menus: a main menu bar and popup menus made of named items. Every item is a
// component of its form (so its caption can be translated by name) and has a command
// id of its own, through which the form routes WM_COMMAND to the item's OnClick.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/kit/Component.h"
#include "ui/kit/Handles.h"

namespace kit {

class MenuItem : public Component {
  public:
    MenuItem(Form* owner, std::wstring name, MenuItem* parent, const std::wstring& caption);
    ~MenuItem() override;

    // Appends a child item; the item becomes a submenu.
    MenuItem* Add(std::wstring name, const std::wstring& caption, NotifyEvent onClick = {});
    // Appends an item of a derived kind that the owner form already holds (made with
    // Form::Add<T>(name, this, caption)); returns it.
    MenuItem* Append(MenuItem* item);
    // Takes child item `index` out of this menu: it no longer shows, raises OnClick or
    // answers its command. The item itself is not freed: like every component it belongs
    // to its form until the form goes, so pointers to it stay valid.
    void Delete(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem* Item(int index) const { return items_.at(index); }
    MenuItem* Parent() const { return parent_; }
    int IndexOf(const MenuItem* child) const;

    bool HasCaption() const override { return true; }
    std::wstring Caption() const override { return caption_; }
    void SetCaption(const std::wstring& text) override;
    bool IsSeparator() const { return caption_ == L"-"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);

    int Command() const { return id_; }
    // Raises OnClick: a command item when chosen, a submenu item each time it opens.
    void Click();
    NotifyEvent OnClick;

    // The submenu handle of an item with children (created on first child).
    HMENU SubMenu() const { return sub_.get(); }

  protected:
    // The root items (menu bar, popup) own a menu handle without being inside one.
    MenuItem(Form* owner, std::wstring name, Kind kind, HMENU root);
    void Rebuild();

  private:
    void FillItemInfo(MENUITEMINFOW& info, std::wstring& text) const;
    HMENU ParentMenu() const { return parent_ ? parent_->SubMenu() : nullptr; }
    void Sync();

    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
    std::wstring caption_;
    UniqueMenu sub_;
    int id_ = 0;
    bool enabled_ = true, checked_ = false, visible_ = true, default_ = false;
};

class MainMenu : public MenuItem {
  public:
    MainMenu(Form* owner, std::wstring name);
    HMENU Handle() const { return SubMenu(); }
};

class PopupMenu : public MenuItem {
  public:
    PopupMenu(Form* owner, std::wstring name);
    HMENU Handle() const { return SubMenu(); }
    // Raises OnPopup, then shows the menu at screen point (x, y); the chosen command
    // arrives through the form.
    void Popup(int x, int y);
    NotifyEvent OnPopup;
};

} // namespace kit
