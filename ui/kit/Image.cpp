#include "ui/kit/Image.h"

namespace kit {

// SS_REALSIZECONTROL keeps the control's own size rather than the icon's system size.
Image::Image(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::Other, parent, b, L"",
              {L"STATIC", SS_ICON | SS_REALSIZECONTROL | SS_CENTERIMAGE, 0, false}) {}

void Image::SetIcon(UniqueIcon icon) {
    SendMessageW(hwnd_, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    icon_ = std::move(icon);
}

} // namespace kit
