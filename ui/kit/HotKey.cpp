/*
 * Wraps the common hot-key control: the constructor sets its default rules, and Value and SetValue
 * pass the key combination through the HKM_GETHOTKEY and HKM_SETHOTKEY messages.
 */
#include "ui/kit/HotKey.h"

#include <commctrl.h>

namespace kit {

HotKey::HotKey(Form* owner, std::wstring name, HWND parent, Bounds b)
    : Control(owner, std::move(name), Kind::HotKey, parent, b, L"",
              {HOTKEY_CLASSW, WS_TABSTOP, WS_EX_CLIENTEDGE, false}) {
    SetRules(HKCOMB_NONE | HKCOMB_S, HOTKEYF_ALT);
}

uint16_t HotKey::Value() const {
    // Only the low word holds the combination, so the rest of the result is masked off.
    return static_cast<uint16_t>(SendMessageW(hwnd_, HKM_GETHOTKEY, 0, 0) & 0xFFFF);
}

void HotKey::SetValue(uint16_t value) {
    SendMessageW(hwnd_, HKM_SETHOTKEY, value, 0);
}

void HotKey::SetRules(WORD invalid, WORD replacement) {
    SendMessageW(hwnd_, HKM_SETRULES, invalid, MAKELPARAM(replacement, 0));
}

} // namespace kit
