// A picture control that shows one icon at the size it was loaded with; it owns the icon.
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"
#include "ui/kit/Handles.h"

namespace kit {

class Image : public Control {
  public:
    Image(Form* owner, std::wstring name, HWND parent, Bounds b);
    // Shows the icon and takes it over; nullptr leaves the picture empty.
    void SetIcon(UniqueIcon icon);
    HICON Icon() const { return icon_.get(); }

  private:
    UniqueIcon icon_;
};

} // namespace kit
