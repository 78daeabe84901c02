// How the task list dialog lists an entry: corrections written into the entry and the
// texts of its row.
#include "core/TaskScheduleText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/MessageTable.h"

namespace stvx::test {
namespace {

// Checks FillTaskScheduleTexts, which corrects an entry's out-of-range date and time fields in
// place and returns the Status, ExecuteTime and OperateType texts of its dialog row. Each case
// gives an input entry, the entry expected after listing, the three texts, and optionally a
// language's DateOfMonthly text. Each listed entry is listed a second time to show that a
// corrected entry is not changed again. kDays gives the weekday names in Monday-first order.
const TDayNames kDays = {L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
                         L"Friday", L"Saturday", L"Sunday"};

TTaskScheduleItem Entry(uint8_t dateType, uint16_t year, uint8_t month, uint8_t day, uint8_t hour,
                        uint8_t minute, uint8_t operate = otRestart, uint8_t enabled = 0) {
    TTaskScheduleItem e{};
    e.Enabled = enabled;
    e.DateType = dateType;
    e.Year = year;
    e.Month = month;
    e.Day = day;
    e.Hour = hour;
    e.Minute = minute;
    e.OperateType = operate;
    // Bytes no listing touches.
    e.Fired = 1;
    e.IgnoreByPlayers = 1;
    e.PlayersLimit = 0;
    e.Reserved[0] = 0xAB;
    e.Reserved[2] = 0xCD;
    return e;
}

struct ListingCase {
    const char* what;
    const wchar_t* monthlyText; // a language's DateOfMonthly, nullptr: built in
    TTaskScheduleItem in;
    TTaskScheduleItem out; // the entry after listing
    const wchar_t* status;
    const wchar_t* executeTime;
    const wchar_t* operateType;
};

// Hours above 23 and minutes above 59 become 0. A weekly day above 6 becomes 6, which is Sunday.
// For only-once entries, the year is kept within 1 to 9999 and the month within 1 to 12, and the
// day is cut to the month's length under the Gregorian leap rule. For example, 1900 is divisible
// by 100 but not by 400, so its 29 February becomes the 28th.
const ListingCase kCases[] = {
    {"zeroed entry of a new server", nullptr, TTaskScheduleItem{}, TTaskScheduleItem{}, L"Disable",
     L"Daily, 00:00", L"Restart server"},
    {"hour 30", nullptr, Entry(dtDaily, 0, 0, 0, 30, 5, otRestart, 1),
     Entry(dtDaily, 0, 0, 0, 0, 5, otRestart, 1), L"Enable", L"Daily, 00:05", L"Restart server"},
    {"minute 75", nullptr, Entry(dtDaily, 0, 0, 0, 23, 75), Entry(dtDaily, 0, 0, 0, 23, 0),
     L"Disable", L"Daily, 23:00", L"Restart server"},
    {"weekly day 9 is Sunday; year and month untouched", nullptr,
     Entry(dtWeekly, 0, 77, 9, 7, 30, otStart), Entry(dtWeekly, 0, 77, 6, 7, 30, otStart),
     L"Disable", L"Sunday, 07:30", L"Start server and unpause monitor"},
    {"weekly day 0 is Monday", nullptr, Entry(dtWeekly, 0, 0, 0, 4, 0, otStop),
     Entry(dtWeekly, 0, 0, 0, 4, 0, otStop), L"Disable", L"Monday, 04:00",
     L"Stop server and pause monitor"},
    {"30 February 2023", nullptr, Entry(dtOnlyOnce, 2023, 2, 30, 12, 45, otStop),
     Entry(dtOnlyOnce, 2023, 2, 28, 12, 45, otStop), L"Disable", L"2023-02-28 12:45",
     L"Stop server and pause monitor"},
    {"29 February 2024 stays", nullptr, Entry(dtOnlyOnce, 2024, 2, 29, 1, 2),
     Entry(dtOnlyOnce, 2024, 2, 29, 1, 2), L"Disable", L"2024-02-29 01:02", L"Restart server"},
    {"29 February 1900 is no leap day", nullptr, Entry(dtOnlyOnce, 1900, 2, 29, 0, 0),
     Entry(dtOnlyOnce, 1900, 2, 28, 0, 0), L"Disable", L"1900-02-28 00:00", L"Restart server"},
    {"29 February 2000 is a leap day", nullptr, Entry(dtOnlyOnce, 2000, 2, 29, 0, 0),
     Entry(dtOnlyOnce, 2000, 2, 29, 0, 0), L"Disable", L"2000-02-29 00:00", L"Restart server"},
    {"year, month and day 0", nullptr, Entry(dtOnlyOnce, 0, 0, 0, 9, 9),
     Entry(dtOnlyOnce, 1, 1, 1, 9, 9), L"Disable", L"0001-01-01 09:09", L"Restart server"},
    {"year, month and day too large", nullptr, Entry(dtOnlyOnce, 65535, 200, 250, 9, 9),
     Entry(dtOnlyOnce, 9999, 12, 31, 9, 9), L"Disable", L"9999-12-31 09:09", L"Restart server"},
    {"31 April", nullptr, Entry(dtOnlyOnce, 2025, 4, 31, 9, 9),
     Entry(dtOnlyOnce, 2025, 4, 30, 9, 9), L"Disable", L"2025-04-30 09:09", L"Restart server"},
    {"monthly day 0", nullptr, Entry(dtMonthly, 0, 0, 0, 6, 0), Entry(dtMonthly, 0, 0, 1, 6, 0),
     L"Disable", L"Monthly 1st, 06:00", L"Restart server"},
    {"monthly day 2", nullptr, Entry(dtMonthly, 0, 0, 2, 6, 0), Entry(dtMonthly, 0, 0, 2, 6, 0),
     L"Disable", L"Monthly 2nd, 06:00", L"Restart server"},
    {"monthly day 3", nullptr, Entry(dtMonthly, 0, 0, 3, 6, 0), Entry(dtMonthly, 0, 0, 3, 6, 0),
     L"Disable", L"Monthly 3rd, 06:00", L"Restart server"},
    {"monthly day 22 keeps th", nullptr, Entry(dtMonthly, 0, 0, 22, 6, 0),
     Entry(dtMonthly, 0, 0, 22, 6, 0), L"Disable", L"Monthly 22th, 06:00", L"Restart server"},
    {"monthly day 40", nullptr, Entry(dtMonthly, 0, 0, 40, 6, 0), Entry(dtMonthly, 0, 0, 31, 6, 0),
     L"Disable", L"Monthly 31th, 06:00", L"Restart server"},
    {"language text without %dth", L"Monatlich am %d., %0.2d:%0.2d",
     Entry(dtMonthly, 0, 0, 1, 6, 0), Entry(dtMonthly, 0, 0, 1, 6, 0), L"Disable",
     L"Monatlich am 1., 06:00", L"Restart server"},
    {"%dth found without regard to case", L"%DTH day, %0.2d:%0.2d", Entry(dtMonthly, 0, 0, 2, 6, 0),
     Entry(dtMonthly, 0, 0, 2, 6, 0), L"Disable", L"2nd day, 06:00", L"Restart server"},
    {"a broken language text falls back to the built-in one", L"Monthly %s",
     Entry(dtMonthly, 0, 0, 3, 6, 0), Entry(dtMonthly, 0, 0, 3, 6, 0), L"Disable",
     L"Monthly 3rd, 06:00", L"Restart server"},
    {"date type 9 reads daily and corrects no date", nullptr, Entry(9, 0, 0, 99, 1, 1, 200),
     Entry(9, 0, 0, 99, 1, 1, 200), L"Disable", L"Daily, 01:01", L"Stop server and pause monitor"},
};

// Monthly days are kept within 1 to 31. Only days 1, 2 and 3 get st, nd and rd, so day 22 reads
// 22th. An unknown date type reads as daily and corrects no date, and operation 200 reads as stop.
class TaskScheduleListing : public ::testing::TestWithParam<ListingCase> {
  protected:
    // Puts the built-in messages back, so one case's language text does not reach later cases.
    void TearDown() override { Messages().ResetToBuiltIn(); }
};

TEST_P(TaskScheduleListing, CorrectsTheEntryAndGivesItsTexts) {
    const ListingCase& c = GetParam();
    // Cases with nullptr keep the built-in monthly text.
    if (c.monthlyText) Messages().Set(Msg::DateOfMonthly, c.monthlyText);
    TTaskScheduleItem entry = c.in;
    const TTaskScheduleTexts texts = FillTaskScheduleTexts(entry, kDays);
    EXPECT_EQ(texts.Status, c.status);
    EXPECT_EQ(texts.ExecuteTime, c.executeTime);
    EXPECT_EQ(texts.OperateType, c.operateType);
    EXPECT_EQ(std::memcmp(&entry, &c.out, sizeof entry), 0)
        << "year " << entry.Year << " month " << int(entry.Month) << " day " << int(entry.Day)
        << " hour " << int(entry.Hour) << " minute " << int(entry.Minute);
    // Listing a corrected entry again changes nothing.
    TTaskScheduleItem again = entry;
    FillTaskScheduleTexts(again, kDays);
    EXPECT_EQ(std::memcmp(&again, &entry, sizeof entry), 0);
}

// The cases are named by index, because Google Test allows only letters, digits and underscores in
// parameter names, and the descriptions contain spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TaskScheduleListing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace stvx::test
