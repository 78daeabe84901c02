// libFuzzer target: any bytes as the 15-byte task entries of a damaged list file, at any
// local time. The task list's corrections bring every field its date type uses into
// range and leave the rest; one executor tick on a fake machine changes nothing of an
// entry but its enabled flag and its latch, never leaves two processes on one
// executable, and a second tick in the same minute does nothing at all.
// max_len: 400, four servers' task entries.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/TaskSchedule.h"
#include "core/TaskScheduleText.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/core/FakeClock.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/core/FakeTaskShell.h"

namespace {

using namespace stvx;
using fuzz::Check;

// The input, in this order: the clock (8 bytes), then per server 8 bytes of state and
// its four entries, then the task list's caption as a language gave it. Missing bytes
// are zeros.
constexpr size_t kClockBytes = 8;
constexpr size_t kServerStateBytes = 8;
constexpr size_t kEntryBytes = sizeof(TTaskScheduleItem) * kTaskCount;

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    uint32_t Long() { return Word() | static_cast<uint32_t>(Word()) << 16; }
    void Bytes(void* into, size_t count) {
        auto* out = static_cast<uint8_t*>(into);
        for (size_t i = 0; i < count; ++i)
            out[i] = Byte();
    }
    std::string_view Rest() {
        const size_t from = std::min(at_, size_);
        at_ = size_;
        return {reinterpret_cast<const char*>(data_) + from, size_ - from};
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A reading the system's clock can give (years 1601..30827), with its ISO weekday.
TClockTime ReadClock(Input& in) {
    const int year = 1601 + in.Word() % (30827 - 1601 + 1);
    const int month = 1 + in.Byte() % 12;
    const int day = 1 + in.Byte() % DaysInMonth(year, month);
    const int hour = in.Byte() % 24;
    const int minute = in.Byte() % 60;
    return test::At(year, month, day, hour, minute, in.Byte() % 60);
}

std::wstring Exe(int i) {
    return L"C:\\srv\\" + std::to_wstring(i) + L"\\hlds.exe";
}

void ReadServer(Input& in, int i, TServerList& list, test::FakeMachine& machine) {
    auto r = NewServerRecord();
    SetFieldText(r->ServerName, L"server " + std::to_wstring(i));
    SetFieldText(r->ExecutableFile, Exe(i));
    SetFieldText(r->Parameters, L"-console -port " + std::to_wstring(27015 + i));
    r->Players = in.Byte();
    const uint8_t flags = in.Byte();
    r->Paused = flags & 1;
    if (flags & 2) machine.Run(Exe(i));
    r->Priority = in.Byte() % 3;
    r->HideServer = in.Byte() & 1;
    r->Restarts = static_cast<int32_t>(in.Long());
    in.Bytes(r->TaskSchedule, kEntryBytes);
    list.Add(std::move(r));
}

// The task list dialog's corrections: in range, for good, and nothing but what the date
// type uses.
void CheckListed(const TTaskScheduleItem& stored) {
    static const TDayNames kDays = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"};
    TTaskScheduleItem e = stored;
    const TTaskScheduleTexts texts = FillTaskScheduleTexts(e, kDays);
    Check(e.Hour <= 23 && e.Minute <= 59);
    Check(e.Enabled == stored.Enabled && e.DateType == stored.DateType);
    Check(e.OperateType == stored.OperateType && e.Fired == stored.Fired);
    Check(e.IgnoreByPlayers == stored.IgnoreByPlayers && e.PlayersLimit == stored.PlayersLimit);
    Check(std::memcmp(e.Reserved, stored.Reserved, sizeof e.Reserved) == 0);
    const bool once = e.DateType == dtOnlyOnce;
    if (!once) Check(e.Year == stored.Year && e.Month == stored.Month);
    if (e.DateType == dtWeekly) Check(e.Day <= 6);
    if (e.DateType == dtMonthly) Check(e.Day >= 1 && e.Day <= 31);
    if (e.DateType > dtOnlyOnce || e.DateType == dtDaily) Check(e.Day == stored.Day);
    if (once) {
        Check(e.Year >= 1 && e.Year <= 9999 && e.Month >= 1 && e.Month <= 12);
        Check(e.Day >= 1 && e.Day <= DaysInMonth(e.Year, e.Month));
    }
    TTaskScheduleItem again = e;
    const TTaskScheduleTexts textsAgain = FillTaskScheduleTexts(again, kDays);
    Check(std::memcmp(&again, &e, sizeof e) == 0);
    Check(textsAgain.ExecuteTime == texts.ExecuteTime && textsAgain.Status == texts.Status &&
          textsAgain.OperateType == texts.OperateType);
}

std::string Image(const TServerList& list) {
    std::string bytes;
    for (int i = 0; i < list.Count(); ++i)
        bytes.append(reinterpret_cast<const char*>(list[i]), sizeof(TServerRecord));
    return bytes;
}

// A tick writes an entry's enabled flag (only-once entries, off only) and its latch
// (recurring entries), nothing else of it.
void CheckEntriesAfterTick(const TTaskScheduleItem& before, const TTaskScheduleItem& after) {
    TTaskScheduleItem masked = after;
    masked.Enabled = before.Enabled;
    masked.Fired = before.Fired;
    Check(std::memcmp(&masked, &before, sizeof before) == 0);
    if (after.Enabled != before.Enabled)
        Check(before.DateType == dtOnlyOnce && before.Enabled && !after.Enabled);
    if (after.Fired != before.Fired) Check(before.Enabled && before.DateType < dtOnlyOnce);
}

void CheckOneProcessEach(const test::FakeMachine& machine, int servers) {
    for (int i = 0; i < servers; ++i)
        Check(std::count_if(machine.processes.begin(), machine.processes.end(),
                            [&](const test::FakeProcess& p) { return p.path == Exe(i); }) <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    test::FakeClock clock;
    clock.now = ReadClock(in);
    const uint8_t flags = in.Byte();
    test::FakeMachine machine;
    machine.killsRefused = (flags & 4) != 0;
    machine.startsRun = (flags & 8) == 0;
    TServerList list;
    const int servers = 1 + (flags & 3);
    for (int i = 0; i < servers; ++i)
        ReadServer(in, i, list, machine);
    test::FakeTaskShell shell;
    if (flags & 16) shell.caption = fuzz::Widen(in.Rest());

    for (int i = 0; i < servers; ++i)
        for (const TTaskScheduleItem& e : list[i]->TaskSchedule)
            CheckListed(e);

    const std::string before = Image(list);
    RunTaskScheduleTick(list, machine, shell, clock);
    Check(shell.saves <= 1);
    CheckOneProcessEach(machine, servers);
    for (int i = 0; i < servers; ++i) {
        TServerRecord old;
        std::memcpy(&old, before.data() + i * sizeof old, sizeof old);
        for (int k = 0; k < kTaskCount; ++k) {
            CheckEntriesAfterTick(old.TaskSchedule[k], list[i]->TaskSchedule[k]);
            if (old.TaskSchedule[k].Enabled && !list[i]->TaskSchedule[k].Enabled)
                Check(shell.saves == 1);
        }
    }

    const std::string afterFirst = Image(list);
    const size_t journal = machine.journal.size(), logLines = shell.log.size();
    const int saves = shell.saves, cells = shell.rows.writes;
    RunTaskScheduleTick(list, machine, shell, clock);
    Check(Image(list) == afterFirst);
    Check(machine.journal.size() == journal && shell.log.size() == logLines);
    Check(shell.saves == saves && shell.rows.writes == cells);
    return 0;
}
