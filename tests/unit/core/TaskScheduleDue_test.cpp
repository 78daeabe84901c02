// When a task entry comes due: the date types, the latch of the recurring ones, the only-
// once entry's passed minute, and the wall clock skipping or repeating minutes.
#include "tests/support/core/TaskScheduleFixture.h"

#include <cstring>
#include <random>

namespace stvx::test {
namespace {

// One tick: the entry placed in a server's first task slot, the clock time of the tick, and
// whether the entry must run.
struct DueCase {
    const char* name;
    TTaskScheduleItem item;
    TClockTime now;
    bool runs;
};

class TaskDue : public TaskFixture, public testing::WithParamInterface<DueCase> {};

TEST_P(TaskDue, RunsOnlyWhenItsMinuteHasCome) {
    // One server, one entry, one tick: a log line from the shell means the entry ran.
    AddServer(L"Alpha").TaskSchedule[0] = GetParam().item;
    Tick(GetParam().now);
    EXPECT_EQ(shell.log.size(), GetParam().runs ? 1u : 0u);
}

// 2026-04-06 is a Monday, 2026-04-12 a Sunday; April has 30 days, May 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskDue,
    testing::Values(
        DueCase{"DailyAtTheLastSecondOfItsMinute", Entry(dtDaily, 23, 59),
                At(2026, 4, 6, 23, 59, 59), true},
        DueCase{"DailyAMinuteEarly", Entry(dtDaily, 4, 0), At(2026, 4, 6, 3, 59, 59), false},
        DueCase{"WeeklyMondayOnMonday",
                [] {
                    // Day counts weekdays from 0 for Monday to 6 for Sunday, as the Monday and
                    // Sunday cases show.
                    auto e = Entry(dtWeekly, 4, 0);
                    e.Day = 0;
                    return e;
                }(),
                At(2026, 4, 6, 4, 0), true},
        DueCase{"WeeklySundayOnSunday",
                [] {
                    auto e = Entry(dtWeekly, 4, 0);
                    e.Day = 6;
                    return e;
                }(),
                At(2026, 4, 12, 4, 0), true},
        DueCase{"WeeklyMondayOnSunday",
                [] {
                    auto e = Entry(dtWeekly, 4, 0);
                    e.Day = 0;
                    return e;
                }(),
                At(2026, 4, 12, 4, 0), false},
        DueCase{"MonthlyThirtiethInApril",
                [] {
                    // For a monthly entry, Day is the day of the month, including 30 and 31 where
                    // the month has them.
                    auto e = Entry(dtMonthly, 4, 0);
                    e.Day = 30;
                    return e;
                }(),
                At(2026, 4, 30, 4, 0), true},
        DueCase{"MonthlyThirtyFirstInMay",
                [] {
                    auto e = Entry(dtMonthly, 4, 0);
                    e.Day = 31;
                    return e;
                }(),
                At(2026, 5, 31, 4, 0), true},
        DueCase{"OnceAtItsMinute", Once(2026, 4, 6, 10, 0), At(2026, 4, 6, 10, 0, 0), true},
        DueCase{"OnceASecondEarly", Once(2026, 4, 6, 10, 0), At(2026, 4, 6, 9, 59, 59), false},
        DueCase{"OnceAYearLate", Once(2025, 4, 6, 10, 0), At(2026, 4, 6, 9, 0), true},
        DueCase{"OnceNextYear", Once(2027, 1, 1, 0, 0), At(2026, 12, 31, 23, 59, 59), false},
        DueCase{"DisabledDaily",
                [] {
                    // Enabled set to zero keeps an entry from running, even an only-once entry
                    // whose time passed long ago.
                    auto e = Entry(dtDaily, 4, 0);
                    e.Enabled = 0;
                    return e;
                }(),
                At(2026, 4, 6, 4, 0), false},
        DueCase{"DisabledOnceInThePast",
                [] {
                    auto e = Once(2020, 1, 1, 0, 0);
                    e.Enabled = 0;
                    return e;
                }(),
                At(2026, 4, 6, 4, 0), false}),
    [](const auto& info) { return info.param.name; });

// An entry with some field out of range, and the days whose every minute is ticked.
struct NeverCase {
    const char* name;
    TTaskScheduleItem item;
    int year, month, firstDay, lastDay; // every minute of these days is ticked
};

class TaskNeverDue : public TaskFixture, public testing::WithParamInterface<NeverCase> {};

TEST_P(TaskNeverDue, OutOfRangeFieldsNeverComeDue) {
    const NeverCase& c = GetParam();
    TServerRecord& server = AddServer(L"Alpha");
    server.TaskSchedule[0] = c.item;
    for (int day = c.firstDay; day <= c.lastDay; ++day)
        TickEveryMinuteOf(c.year, c.month, day);
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_EQ(shell.saves, 0);
    // Nothing runs, nothing is journaled or saved, and not even the entry's bytes change.
    EXPECT_EQ(std::memcmp(&server.TaskSchedule[0], &c.item, sizeof c.item), 0);
}

// Returns a copy of item with Day set, for cases that differ only in the day.
TTaskScheduleItem WithDay(TTaskScheduleItem item, uint8_t day) {
    item.Day = day;
    return item;
}

// Each date type 4 and 255 entry holds a passed minute that an only-once entry would run.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskNeverDue,
    testing::Values(NeverCase{"WeeklyDay7", WithDay(Entry(dtWeekly, 4, 0), 7), 2026, 4, 6, 12},
                    NeverCase{"WeeklyDay255", WithDay(Entry(dtWeekly, 4, 0), 255), 2026, 4, 6, 12},
                    NeverCase{"MonthlyDay0", WithDay(Entry(dtMonthly, 4, 0), 0), 2026, 4, 1, 30},
                    NeverCase{"MonthlyDay31InA30DayMonth", WithDay(Entry(dtMonthly, 4, 0), 31),
                              2026, 4, 1, 30},
                    NeverCase{"MonthlyDay29InFebruaryOfACommonYear",
                              WithDay(Entry(dtMonthly, 4, 0), 29), 2026, 2, 1, 28},
                    NeverCase{"DailyHour24", Entry(dtDaily, 24, 0), 2026, 4, 6, 6},
                    NeverCase{"DailyMinute60", Entry(dtDaily, 0, 60), 2026, 4, 6, 6},
                    NeverCase{"DailyHourAndMinute255", Entry(dtDaily, 255, 255), 2026, 4, 6, 6},
                    NeverCase{"DateType4",
                              [] {
                                  // DateType is set after Once, so every other field is that of an
                                  // only-once entry whose time has passed.
                                  auto e = Once(2020, 1, 1, 4, 0);
                                  e.DateType = 4;
                                  return e;
                              }(),
                              2026, 4, 6, 6},
                    NeverCase{"DateType255",
                              [] {
                                  auto e = Once(2020, 1, 1, 4, 0);
                                  e.DateType = 255;
                                  return e;
                              }(),
                              2026, 4, 6, 6}),
    [](const auto& info) { return info.param.name; });

class TaskLatch : public TaskFixture, public testing::WithParamInterface<int> {};

TEST_P(TaskLatch, DailyEntryRunsOnceWhateverTheSecondOfTheFirstTick) {
    // The ticks run from 3:59:59, through each second of 4:00 from the parameter on, to 4:01:00.
    // The entry runs on the first tick inside its minute, and the latch holds it back for the rest
    // of that minute.
    AddServer(L"Alpha").TaskSchedule[0] = Entry(dtDaily, 4, 0);
    Tick(At(2026, 4, 6, 3, 59, 59));
    for (int second = GetParam(); second < 60; ++second)
        Tick(At(2026, 4, 6, 4, 0, second));
    Tick(At(2026, 4, 6, 4, 1, 0));
    EXPECT_EQ(shell.log, std::vector<std::wstring>{L"Alpha: Task schedule(1#): Restart server"});
    EXPECT_EQ(Count(L"sleep 100"), 1);
}

// The first tick within the minute may land on any second, including the first and the last.
INSTANTIATE_TEST_SUITE_P(Seconds, TaskLatch, testing::Values(0, 1, 37, 59));

// Minimal load hooks with fixed values; the rows are discarded because only the records' latches
// matter here.
TServerListLoadHooks LoadHooks() {
    TServerListLoadHooks hooks;
    hooks.IPFromParams = [](const std::wstring&) { return std::string("127.0.0.1"); };
    hooks.PortFromParams = [](const std::wstring&) { return 27015; };
    hooks.PriorityName = [](uint8_t) { return std::wstring(L"High"); };
    hooks.ClearRows = [] {};
    hooks.AddRow = [](int, const TServerRecord&, const TServerRow&) {};
    return hooks;
}

TEST_F(TaskLatch, SavedLatchHoldsTheEntryBackAfterALoadWithinItsMinute) {
    AddServer(L"Alpha").TaskSchedule[0] = Entry(dtDaily, 4, 0);
    Tick(At(2026, 4, 6, 4, 0, 10));
    ASSERT_EQ(shell.log.size(), 1u);
    shell.SaveServerList(); // as any command of the user would

    // The program restarts within the minute, and again on the next day within it.
    LoadServerList(list, files, kDir, ServerListFile, LoadHooks());
    Tick(At(2026, 4, 6, 4, 0, 40));
    LoadServerList(list, files, kDir, ServerListFile, LoadHooks());
    Tick(At(2026, 4, 7, 4, 0, 5));
    // Only the first run counts: the reloaded latch holds the entry back within 4:00 on the 6th,
    // and on the 7th as well, since no other minute was ticked in between.
    EXPECT_EQ(shell.log.size(), 1u);

    // Any other minute of a matching day clears the latch.
    Tick(At(2026, 4, 7, 4, 1, 0));
    // The tick at 4:01 cleared the latch, so 4:00 on the 8th runs again.
    Tick(At(2026, 4, 8, 4, 0, 0));
    EXPECT_EQ(shell.log.size(), 2u);
}

// Two servers, so that the stop of one does not hold back the restart of the other.
class TaskWallClock : public TaskFixture {
  protected:
    // The Daily server's entry at 2:30 is present in every wall clock case.
    void SetUp() override {
        TaskFixture::SetUp();
        AddServer(L"Daily").TaskSchedule[0] = Entry(dtDaily, 2, 30);
    }
};

TEST_F(TaskWallClock, SkippedMinuteBringsOnlyTheOnceEntryDueAfterIt) {
    // On this day the clock jumps from 1:59:59 to 3:00:00, so 2:30 never comes. The once entry in
    // slot 1, logged as 2#, runs at the first tick past its minute; the daily one does not run at
    // all.
    AddServer(L"Once").TaskSchedule[1] = Once(2026, 3, 29, 2, 30, otStop);
    for (const TClockTime& now : {At(2026, 3, 29, 1, 59, 58), At(2026, 3, 29, 1, 59, 59)})
        Tick(now);
    EXPECT_TRUE(shell.log.empty());
    Tick(At(2026, 3, 29, 3, 0, 0));
    // A second tick after the jump runs nothing more.
    Tick(At(2026, 3, 29, 3, 0, 1));
    EXPECT_EQ(shell.log,
              std::vector<std::wstring>{L"Once: Task schedule(2#): Stop server and pause monitor"});
}

TEST_F(TaskWallClock, RepeatedMinuteBringsTheDailyEntryDueAgain) {
    AddServer(L"Once").TaskSchedule[0] = Once(2026, 10, 25, 2, 30, otRestart);
    // Ticks 2:29 through 2:59, then 2:00 through 2:31 again, each minute at seconds 0 and 30.
    for (int pass = 0; pass < 2; ++pass)
        for (int minute = pass == 0 ? 29 : 0; minute < (pass == 0 ? 60 : 32); ++minute)
            for (int second : {0, 30})
                Tick(At(2026, 10, 25, 2, minute, second));
    // Daily runs at both 2:30s, because the minutes in between cleared its latch, while the once
    // entry runs only the first time. Daily's server was added first, so its line comes first.
    EXPECT_EQ(shell.log, (std::vector<std::wstring>{L"Daily: Task schedule(1#): Restart server",
                                                    L"Once: Task schedule(1#): Restart server",
                                                    L"Daily: Task schedule(1#): Restart server"}));
}

// The fields that an entry ticked through April must have to come due.
bool InRangeInApril(const TTaskScheduleItem& item) {
    // This check is necessary but not sufficient, since an entry in range may still lie in the
    // future. A DateType above dtOnlyOnce never runs.
    if (item.DateType > dtOnlyOnce || item.Hour > 23 || item.Minute > 59) return false;
    if (item.DateType == dtWeekly) return item.Day <= 6;
    // April has 30 days, so a monthly Day of 31 never comes in this month.
    if (item.DateType == dtMonthly) return item.Day >= 1 && item.Day <= 30;
    if (item.DateType == dtOnlyOnce)
        return item.Month >= 1 && item.Month <= 12 && item.Day >= 1 && item.Day <= 31;
    return true;
}

// Every field of a damaged file may hold any byte: whatever runs had its fields in range.
TEST_F(TaskFixture, EntriesOfRandomBytesRunOnlyWhenEveryFieldIsInRange) {
    // The fixed seed makes every run draw the same bytes.
    std::mt19937 random(20260406);
    std::vector<TTaskScheduleItem> original;
    for (int s = 0; s < 300; ++s) {
        TServerRecord& server = AddServer(std::to_wstring(s));
        for (TTaskScheduleItem& item : server.TaskSchedule) {
            // Every byte of the entry is filled. Bytes 1, 6 and 7 are drawn below 6, 30 and 64,
            // which makes in-range values in those bytes more frequent.
            auto* bytes = reinterpret_cast<uint8_t*>(&item);
            for (size_t i = 0; i < sizeof item; ++i)
                bytes[i] = uint8_t(random() % (i == 1 ? 6 : i == 6 ? 30 : i == 7 ? 64 : 256));
            // Enabled is set after the random bytes, so every entry is able to run.
            item.Enabled = 1;
            // original holds the entries in order, four per server, so server s, slot e is at s *
            // 4 + e.
            original.push_back(item);
        }
    }
    // 1440 ticks, one for each minute of a day, each on a different day of April: minute 95 is
    // 1:35 on the 6th (1 + 95 % 30).
    for (int minute = 0; minute < 24 * 60; ++minute)
        Tick(At(2026, 4, 1 + minute % 30, minute / 60, minute % 60, 0));
    // Something must have run, or the check below proves nothing.
    ASSERT_FALSE(shell.log.empty());
    for (const std::wstring& line : shell.log) {
        const size_t colon = line.find(L": Task schedule(");
        ASSERT_NE(colon, std::wstring::npos) << line;
        // ": Task schedule(" is 16 characters, so colon + 16 is the slot digit, and "1" stands for
        // slot 0.
        const int entry = line[colon + 16] - L'1';
        // Server names are their indexes, which gives the entry's place in original.
        const TTaskScheduleItem& item = original.at(std::stoi(line.substr(0, colon)) * 4 + entry);
        EXPECT_TRUE(InRangeInApril(item)) << line;
    }
}

} // namespace
} // namespace stvx::test
