/*
 * Keeps a tree of MenuItem components over Windows menu handles. An item with children owns a
 * submenu handle and holds its children in order, and Rebuild fills that handle again from the
 * visible children. Property setters store the new value and call Sync, which rebuilds the
 * parent's menu, because that is where the item's entry lives. Command ids come from the form,
 * which maps them back to items until Delete or the destructor unregisters them.
 */
#include "ui/kit/Menu.h"

#include <algorithm>

#include "ui/kit/Form.h"

namespace kit {

MenuItem::MenuItem(Form* owner, std::wstring name, MenuItem* parent, const std::wstring& caption)
    : Component(owner, std::move(name), Kind::MenuItem), parent_(parent), caption_(caption),
      id_(owner->NextId()) {
    // With the id registered, the form can find this item when a WM_COMMAND carries that id.
    owner->RegisterMenuItem(id_, this);
}

// Root items get no command id and stay at 0, so their destructor has nothing to unregister.
MenuItem::MenuItem(Form* owner, std::wstring name, Kind kind, HMENU root)
    : Component(owner, std::move(name), kind), sub_(root) {}

MenuItem::~MenuItem() {
    if (id_ != 0) Owner()->UnregisterMenuItem(id_);
    // Each item frees its own submenu: detach the children first, or destroying this
    // menu would destroy theirs too.
    if (HMENU menu = sub_.get())
        while (GetMenuItemCount(menu) > 0)
            RemoveMenu(menu, 0, MF_BYPOSITION);
}

void MenuItem::FillItemInfo(MENUITEMINFOW& info, std::wstring& text) const {
    info = {sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.fType = IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    info.fState = (enabled_ ? MFS_ENABLED : MFS_DISABLED) | (checked_ ? MFS_CHECKED : 0) |
                  (default_ ? MFS_DEFAULT : 0);
    info.wID = id_;
    // Leaf items have a null submenu and show as plain commands.
    info.hSubMenu = sub_.get();
    text = caption_;
    // The caller's string holds the text, so dwTypeData still points at live storage when the
    // caller inserts the entry.
    info.dwTypeData = text.data();
}

int MenuItem::IndexOf(const MenuItem* child) const {
    auto it = std::find(items_.begin(), items_.end(), child);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

MenuItem* MenuItem::Add(std::wstring name, const std::wstring& caption, NotifyEvent onClick) {
    MenuItem* item = Owner()->Add<MenuItem>(std::move(name), this, caption);
    item->OnClick = std::move(onClick);
    return Append(item);
}

MenuItem* MenuItem::Append(MenuItem* item) {
    // Only the first child creates the submenu; later children reuse it.
    const bool wasLeaf = !sub_;
    if (wasLeaf) sub_.reset(CreatePopupMenu());
    items_.push_back(item);
    if (wasLeaf && parent_) parent_->Rebuild(); // now carries a submenu
    Rebuild();
    return item;
}

void MenuItem::Delete(int index) {
    MenuItem* item = items_.at(index);
    items_.erase(items_.begin() + index);
    // The submenu handle of the removed item must not be destroyed twice.
    RemoveMenu(sub_.get(), item->id_, MF_BYCOMMAND);
    // Once hidden and without a handler, the item drops out of every Rebuild and does nothing if
    // clicked.
    item->visible_ = false;
    item->OnClick = nullptr;
    Owner()->UnregisterMenuItem(item->id_);
    item->id_ = 0;
    Rebuild();
}

void MenuItem::Rebuild() {
    // Windows menus have no hidden items: the visible children are inserted anew in order.
    HMENU menu = sub_.get();
    if (!menu) return;
    // Removing position 0 until the menu is empty detaches the entries without destroying their
    // submenus, which the child items own.
    while (GetMenuItemCount(menu) > 0)
        RemoveMenu(menu, 0, MF_BYPOSITION);
    UINT pos = 0;
    for (MenuItem* child : items_) {
        if (!child->visible_) continue;
        MENUITEMINFOW info;
        std::wstring text;
        child->FillItemInfo(info, text);
        InsertMenuItemW(menu, pos++, TRUE, &info);
    }
    // The menu bar is repainted only when this menu is the form window's current menu.
    if (Owner()->Handle() && GetMenu(Owner()->Handle()) == menu) DrawMenuBar(Owner()->Handle());
}

void MenuItem::Sync() {
    if (parent_) parent_->Rebuild();
}

void MenuItem::SetCaption(const std::wstring& text) {
    caption_ = text;
    Sync();
}

void MenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Sync();
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    Sync();
}

void MenuItem::SetVisible(bool visible) {
    visible_ = visible;
    Sync();
}

void MenuItem::SetDefault(bool isDefault) {
    default_ = isDefault;
    Sync();
}

void MenuItem::Click() {
    // Disabled items raise nothing.
    if (enabled_ && OnClick) OnClick(this);
}

MainMenu::MainMenu(Form* owner, std::wstring name)
    : MenuItem(owner, std::move(name), Kind::MainMenu, CreateMenu()) {}

PopupMenu::PopupMenu(Form* owner, std::wstring name)
    : MenuItem(owner, std::move(name), Kind::PopupMenu, CreatePopupMenu()) {}

void PopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(this);
    HWND hwnd = Owner()->Handle();
    // Without the foreground the menu would not close when the user clicks elsewhere
    // (notably when it is opened from the tray icon).
    SetForegroundWindow(hwnd);
    // This call returns when the menu closes. Without TPM_RETURNCMD, the choice arrives as
    // WM_COMMAND at the form window.
    TrackPopupMenuEx(Handle(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, hwnd, nullptr);
    // Posting a null message makes the window handle one more message after the menu closes; it
    // goes with the SetForegroundWindow call above.
    PostMessageW(hwnd, WM_NULL, 0, 0);
}

} // namespace kit
