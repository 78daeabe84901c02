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
    // The picker refuses a date outside its range and keeps showing what it showed.
    void SetDateTime(const SYSTEMTIME& value);
    // Whether the user has changed the shown value since it was last set from code.
    bool ChangedByUser() const { return changedByUser_; }

    void Notify(NMHDR* hdr, LRESULT& result) override;

  private:
    bool setting_ = false;
    bool changedByUser_ = false;
};

} // namespace kit
