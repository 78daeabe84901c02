/*
 * Walks the form's components in order and skips kinds the rule does not list. The form's own hook
 * may take each component first. The rest get their texts through the lookup, under keys built
 * from the component's name. Every lookup passes the current text, so a key the language lacks
 * writes the same text back.
 */
#include "ui/main/FormTexts.h"

#include <algorithm>

#include "ui/kit/Controls.h"
#include "ui/kit/ListView.h"
#include "ui/kit/OpenDialog.h"

namespace stvx {

using kit::Kind;

const TFormTexts ServerDialogTexts{
    nullptr, // its caption is set from the message texts each time it opens
    {Kind::Label, Kind::CheckBox, Kind::Button, Kind::ComboBox, Kind::OpenDialog, Kind::GroupBox}};
const TFormTexts OptionsTexts{L"frmOptions.Caption",
                              {Kind::Label, Kind::CheckBox, Kind::Button, Kind::GroupBox}};
const TFormTexts TaskScheduleListTexts{L"frmTaskScheduleList.Caption",
                                       {Kind::Label, Kind::Button, Kind::ListView}};
const TFormTexts EditTaskScheduleTexts{
    L"frmEditTaskSchedule.Caption",
    {Kind::Label, Kind::Button, Kind::CheckBox, Kind::GroupBox, Kind::RadioButton, Kind::ComboBox}};
const TFormTexts AboutTexts{L"frmAbout.Caption", {Kind::Label, Kind::Button}};
const TFormTexts MainFormTexts{
    nullptr, // the main caption is fixed: a second start finds the window by it
    {Kind::MenuItem, Kind::ListView, Kind::TabSheet}};

// For example, btnOK gives btnOK.Caption, item 2 of cbType gives cbType.Items[2], and column 0 of
// lvList gives lvList.Column[0].Caption.
std::wstring CaptionKeyOf(const std::wstring& name) {
    return name + L".Caption";
}

std::wstring ItemKeyOf(const std::wstring& name, int index) {
    return name + L".Items[" + std::to_wstring(index) + L"]";
}

std::wstring FilterKeyOf(const std::wstring& name) {
    return name + L".Filter";
}

std::wstring ColumnKeyOf(const std::wstring& name, int index) {
    return name + L".Column[" + std::to_wstring(index) + L"].Caption";
}

namespace {

// Items are looked up by index, so the file's items follow the order the combo was filled in. Only
// the items now present are reached.
void ApplyItems(kit::ComboBox& combo, const TTextLookup& lookup) {
    for (int i = 0; i < combo.Count(); ++i)
        combo.SetItem(i, lookup(ItemKeyOf(combo.Name(), i), combo.Item(i)));
}

void ApplyColumns(kit::ListView& list, const TTextLookup& lookup) {
    for (int i = 0; i < list.ColumnCount(); ++i)
        list.SetColumnCaption(i, lookup(ColumnKeyOf(list.Name(), i), list.ColumnCaption(i)));
}

void ApplyComponentTexts(kit::Component& c, const TTextLookup& lookup) {
    switch (c.GetKind()) {
    case Kind::ComboBox:
        // The kind chooses the treatment. A component whose class does not match its kind fails
        // the cast and is skipped.
        if (auto* combo = dynamic_cast<kit::ComboBox*>(&c)) ApplyItems(*combo, lookup);
        return;
    case Kind::ListView:
        if (auto* list = dynamic_cast<kit::ListView*>(&c)) ApplyColumns(*list, lookup);
        return;
    case Kind::OpenDialog:
        if (auto* dialog = dynamic_cast<kit::OpenDialog*>(&c))
            dialog->Filter = lookup(FilterKeyOf(c.Name()), dialog->Filter);
        return;
    default:
        // Any other kind gets its caption only when it has one.
        if (c.HasCaption()) c.SetCaption(lookup(CaptionKeyOf(c.Name()), c.Caption()));
    }
}

} // namespace

void ApplyFormTexts(kit::Form& form, const TFormTexts& rule, const TTextLookup& lookup,
                    const TOwnTexts& own) {
    if (rule.CaptionKey) form.SetCaption(lookup(rule.CaptionKey, form.Caption()));
    for (kit::Component* c : form.Components()) {
        if (std::find(rule.Kinds.begin(), rule.Kinds.end(), c->GetKind()) == rule.Kinds.end())
            continue;
        if (own && own(*c)) continue;
        ApplyComponentTexts(*c, lookup);
    }
}

} // namespace stvx
