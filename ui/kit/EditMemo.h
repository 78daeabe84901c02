// A multi-line edit box that wraps its text and takes no line break from the Enter key:
// what the user types stays one logical line, though a pasted text may still hold breaks.
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"
#include "ui/kit/Subclass.h"

namespace kit {

class EditMemo : public Control {
  public:
    EditMemo(Form* owner, std::wstring name, HWND parent, Bounds b);

  private:
    WindowSubclass noReturn_;
};

} // namespace kit
