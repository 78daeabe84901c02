// How a task entry is listed: the corrections that bring its fields into range and the
// three texts of its row (status, execute time, operate type). Platform-free, so that the
// list dialog's rules are tested (and can be fuzzed) without a window.
//
// Threading: GUI thread only (the texts come from the message table).
#pragma once

#include <array>
#include <string>

#include "core/uTypes.h"

namespace stvx {

// The day names of the weekly texts, Monday first (index = weekly Day).
using TDayNames = std::array<std::wstring, 7>;

struct TTaskScheduleTexts {
    std::wstring Status;
    std::wstring ExecuteTime;
    std::wstring OperateType;
};

// Days of `month` (1..12) in `year`, leap years counted.
int DaysInMonth(int year, int month);

// The monthly pattern for `day`: the first "%dth" of `text`, found without regard to
// case, becomes "%dst", "%dnd" or "%drd" for days 1, 2 and 3; otherwise `text` as it is.
std::wstring MonthlyPattern(const std::wstring& text, int day);

// Brings the fields that the entry's date type uses into range, in place, and returns
// the entry's row texts. Fields the date type does not use are left as they are.
TTaskScheduleTexts FillTaskScheduleTexts(TTaskScheduleItem& entry, const TDayNames& dayNames);

} // namespace stvx
