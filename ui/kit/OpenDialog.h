// The system's open-file dialog (GetOpenFileNameW) as a named component of a form, so
// that a language file reaches its filter like any caption.
#pragma once

#include <string>

#include "ui/kit/Component.h"

namespace kit {

class OpenDialog : public Component {
  public:
    OpenDialog(Form* owner, std::wstring name)
        : Component(owner, std::move(name), Kind::OpenDialog) {}

    // Descriptions and patterns, each pair and each part joined by "|":
    // "Executable file (*.exe)|*.exe|Any file (*.*)|*.*".
    std::wstring Filter;
    // The chosen file's full name once Execute returned true; the dialog starts with it.
    std::wstring FileName;

    // Runs the dialog, owned by the form's window: only an existing file can be chosen,
    // the read-only box is hidden and the dialog can be resized. True when a file was
    // chosen; cancelling leaves FileName as it was.
    bool Execute();
};

// The filter as GetOpenFileNameW takes it: every "|" a zero, and a second zero at the end.
std::wstring OpenFilterString(const std::wstring& filter);

} // namespace kit
