/*
 * Wraps the date-time picker, giving it a display format at creation and tracking whether the
 * shown value was changed by the user. SetDateTime raises a flag around its own DTM_SETSYSTEMTIME,
 * so Notify, called by the form for each WM_NOTIFY, counts only other DTN_DATETIMECHANGE notices
 * as user changes.
 */
#include "ui/kit/DateTimePicker.h"

#include <commctrl.h>

namespace kit {

DateTimePicker::DateTimePicker(Form* owner, std::wstring name, HWND parent, Bounds b, Mode mode,
                               const std::wstring& format)
    : Control(owner, std::move(name), Kind::DateTimePicker, parent, b, L"",
              {DATETIMEPICK_CLASSW,
               WS_TABSTOP | DWORD(mode == Mode::Time ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT), 0,
               false}) {
    // The custom format replaces the one chosen by the DTS style.
    SendMessageW(hwnd_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
}

SYSTEMTIME DateTimePicker::DateTime() const {
    SYSTEMTIME st{};
    SendMessageW(hwnd_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return st;
}

void DateTimePicker::SetDateTime(const SYSTEMTIME& value) {
    SYSTEMTIME st = value;
    // A change notification that the picker may send for this is not the user's.
    setting_ = true;
    SendMessageW(hwnd_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    setting_ = false;
    // Cleared here, so ChangedByUser reports only changes made after this call.
    changedByUser_ = false;
}

void DateTimePicker::Notify(NMHDR* hdr, LRESULT&) {
    if (hdr->code == DTN_DATETIMECHANGE && !setting_) changedByUser_ = true;
}

} // namespace kit
