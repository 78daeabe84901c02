// The common controls' date-time picker, as a date field or a time field with arrows,
// shown in a fixed display format ("yyyy-MM-dd", "HH:mm").
#pragma once

#include <windows.h>

#include <string>

#include "ui/kit/Controls.h"

namespace kit {

class DateTimePicker : public Control {
  public:
    enum class Mode { Date, Time };
    DateTimePicker(Form* owner, std::wstring name, HWND parent, Bounds b, Mode mode,
                   const std::wstring& format);

    // The shown date and time; the picker always holds a valid one.
    SYSTEMTIME DateTime() const;
    void SetDateTime(const SYSTEMTIME& value);
};

} // namespace kit
