// The system's hot-key control: shows the key combination the user presses. Its value
// has the virtual key in the low byte and the HOTKEYF_* modifier flags in the high byte.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/kit/Controls.h"

namespace kit {

class HotKey : public Control {
  public:
    // A key pressed alone, or with Shift alone, becomes Alt plus that key (SetRules).
    HotKey(Form* owner, std::wstring name, HWND parent, Bounds b);

    uint16_t Value() const;
    void SetValue(uint16_t value);
    // invalid: HKCOMB_* combinations the control refuses; replacement: the HOTKEYF_*
    // modifiers it uses instead.
    void SetRules(WORD invalid, WORD replacement);
};

} // namespace kit
