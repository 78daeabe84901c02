/*
 * Produces a task entry's three row texts and clamps its out-of-range fields in place.
 * FillTaskScheduleTexts fixes hour and minute first, and then ExecuteTimeText clamps the date
 * fields its type uses and formats them. Monthly texts get their ordinal ending from
 * MonthlyPattern.
 */
#include "core/TaskScheduleText.h"

#include <cwctype>

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"

namespace stvx {
namespace {

// The endings of days 1, 2 and 3; index 0 unused.
constexpr const wchar_t* kOrdinalEndings[] = {nullptr, L"%dst", L"%dnd", L"%drd"};

// Position of the first "%dth" in `text`, letters compared without regard to case.
size_t FindOrdinalPlaceholder(const std::wstring& text) {
    constexpr std::wstring_view needle = L"%dth";
    // Only the text is lowered, because the needle is already lowercase: "Day %DTH" matches at 4.
    for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < needle.size() && match; ++k)
            match = std::towlower(text[i + k]) == needle[k];
        if (match) return i;
    }
    return std::wstring::npos;
}

// The monthly text for `day`; a language text whose placeholders do not fit falls back
// to the built-in text, run through the same ending rule.
std::wstring MonthlyText(int day, int hour, int minute) {
    try {
        return Format(MonthlyPattern(MsgText(Msg::DateOfMonthly), day), day, hour, minute);
    } catch (const EConvertError&) {
        return Format(MonthlyPattern(BuiltInText(Msg::DateOfMonthly), day), day, hour, minute);
    }
}

std::wstring ExecuteTimeText(TTaskScheduleItem& e, const TDayNames& dayNames) {
    switch (e.DateType) {
    case dtWeekly:
        // Day indexes the seven day names, so a value above 6 shows as Sunday.
        if (e.Day > 6) e.Day = 6;
        return FormatMsg(Msg::DateOfWeekly, dayNames[e.Day], e.Hour, e.Minute);
    case dtMonthly:
        if (e.Day == 0) e.Day = 1;
        if (e.Day > 31) e.Day = 31;
        return MonthlyText(e.Day, e.Hour, e.Minute);
    case dtOnlyOnce:
        if (e.Year == 0) e.Year = 1;
        if (e.Year > 9999) e.Year = 9999;
        // Month is clamped before Day, because DaysInMonth indexes its table by month. Day 31 of
        // month 4 becomes 30.
        if (e.Month == 0) e.Month = 1;
        if (e.Month > 12) e.Month = 12;
        if (e.Day == 0) e.Day = 1;
        if (e.Day > DaysInMonth(e.Year, e.Month))
            e.Day = static_cast<uint8_t>(DaysInMonth(e.Year, e.Month));
        return Format(kOnceDateFormat, e.Year, e.Month, e.Day, e.Hour, e.Minute);
    // Daily entries and unknown date types both show the daily text.
    default:
        return FormatMsg(Msg::DateOfDaily, e.Hour, e.Minute);
    }
}

Msg OperateText(uint8_t operateType) {
    switch (operateType) {
    case otRestart:
        return Msg::OperateRestart;
    case otStart:
        return Msg::OperateStartMonitor;
    default:
        return Msg::OperateStopMonitor;
    }
}

} // namespace

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::wstring MonthlyPattern(const std::wstring& text, int day) {
    if (day < 1 || day > 3) return text;
    const size_t at = FindOrdinalPlaceholder(text);
    if (at == std::wstring::npos) return text;
    std::wstring pattern = text;
    // Every ending is four characters long, like "%dth"; day 2 turns "%dth" into "%dnd".
    pattern.replace(at, 4, kOrdinalEndings[day]);
    return pattern;
}

TTaskScheduleTexts FillTaskScheduleTexts(TTaskScheduleItem& entry, const TDayNames& dayNames) {
    TTaskScheduleTexts texts;
    texts.Status = MsgText(entry.Enabled ? Msg::Enable : Msg::Disable);
    // Every date type shows the time, so these two are clamped for all of them.
    if (entry.Hour > 23) entry.Hour = 0;
    if (entry.Minute > 59) entry.Minute = 0;
    texts.ExecuteTime = ExecuteTimeText(entry, dayNames);
    texts.OperateType = MsgText(OperateText(entry.OperateType));
    return texts;
}

} // namespace stvx
