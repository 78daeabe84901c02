// The texts of the forms that a language file replaces: for each form whether its own
// caption is looked up and which kinds of component have their texts looked up, by the
// component's name. A lookup always passes the text as it stands, so a key that the file
// lacks leaves that text alone; what the file holds is only ever set as a text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/Form.h"

namespace stvx {

// The language's text for `key`, or `current` when the language has no such key.
using TTextLookup =
    std::function<std::wstring(const std::wstring& key, const std::wstring& current)>;

// Takes over a component that its form treats in its own way (a marker kept beside the
// text, a list filled from elsewhere, a component no language reaches); true when it did,
// and the rule's treatment is then skipped.
using TOwnTexts = std::function<bool(kit::Component& component)>;

// What a language reaches of one form. By kind: the caption of labels, buttons, check
// boxes, radio buttons, group boxes, menu items and tab sheets ("<name>.Caption"); every
// item of a combo box ("<name>.Items[<i>]"); the filter of an open-file dialog
// ("<name>.Filter"); every column title of a list view ("<name>.Column[<i>].Caption").
struct TFormTexts {
    const wchar_t* CaptionKey = nullptr; // the form's own caption; nullptr: never looked up
    std::vector<kit::Kind> Kinds;        // the kinds whose texts are looked up
};

// The six forms, as a language treats them.
extern const TFormTexts ServerDialogTexts;
extern const TFormTexts OptionsTexts;
extern const TFormTexts TaskScheduleListTexts;
extern const TFormTexts EditTaskScheduleTexts;
extern const TFormTexts AboutTexts;
extern const TFormTexts MainFormTexts;

// The form's caption (when its rule says so), then each of its components in the form's
// order: those that `own` takes over are left to it, the others get the texts their kind
// has looked up.
void ApplyFormTexts(kit::Form& form, const TFormTexts& rule, const TTextLookup& lookup,
                    const TOwnTexts& own = {});

// The keys, for the components that have them.
std::wstring CaptionKeyOf(const std::wstring& name);
std::wstring ItemKeyOf(const std::wstring& name, int index);
std::wstring FilterKeyOf(const std::wstring& name);
std::wstring ColumnKeyOf(const std::wstring& name, int index);

} // namespace stvx
