// Server records, the task entry and the server list with its address index.
// TServerRecord is both the in-memory record and, byte for byte, one record of the
// server list file, so its layout is fixed and checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ShellSort.h"

namespace stvx {

enum TServerPriority : uint8_t { spNormal = 0, spHigh = 1, spRealTime = 2 };
enum TDateType : uint8_t { dtDaily = 0, dtWeekly = 1, dtMonthly = 2, dtOnlyOnce = 3 };
enum TOperateType : uint8_t { otRestart = 0, otStart = 1, otStop = 2 };

// What the last matching query answer was; chooses the next query.
enum TProtocolKind : uint8_t {
    pkNone = 0,
    pkGoldSrcOld = 1, // GoldSrc answer, protocol 46 or less
    pkGoldSrcNew = 2, // GoldSrc answer, protocol 47 or more
    pkSource = 3,
    pkHLTV = 4,
};

#pragma pack(push, 1)

struct TTaskScheduleItem {
    uint8_t Enabled;
    uint8_t DateType; // TDateType; other values never run
    uint16_t Year;
    uint8_t Month;
    uint8_t Day; // weekly: 0 Monday .. 6 Sunday; otherwise day of month
    uint8_t Hour;
    uint8_t Minute;
    uint8_t OperateType; // TOperateType; any value above 1 stops
    uint8_t Fired;
    uint8_t IgnoreByPlayers;
    uint8_t PlayersLimit;
    uint8_t Reserved[3];
};

constexpr int kServerNameChars = 32;
constexpr int kIPAddressChars = 16;
constexpr int kExecutableChars = 261;
constexpr int kParametersChars = 512;
constexpr int kTaskCount = 4;

struct TServerRecord {
    char16_t ServerName[kServerNameChars];
    char IPAddress[kIPAddressChars]; // 8-bit dotted text; may fill all 16 bytes
    uint16_t Port;
    uint8_t ProtocolKind; // TProtocolKind
    uint8_t Players;
    char16_t ExecutableFile[kExecutableChars];
    char16_t Parameters[kParametersChars];
    uint8_t Priority; // TServerPriority
    uint32_t AffinityMask;
    int32_t Restarts; // -1: not seen running yet
    TTaskScheduleItem TaskSchedule[kTaskCount];
    int16_t TimeoutCount;
    int16_t LostCount;
    uint8_t HideServer;
    uint8_t QueryPending;
    uint8_t Paused;
    uint8_t Reserved[60];
    int32_t SortIndex; // slot of the address permutation, not a property of this record
};

#pragma pack(pop)

#define STVX_AT(type, field, off) static_assert(offsetof(type, field) == (off), #field)
static_assert(sizeof(TTaskScheduleItem) == 15);
STVX_AT(TTaskScheduleItem, Enabled, 0);
STVX_AT(TTaskScheduleItem, DateType, 1);
STVX_AT(TTaskScheduleItem, Year, 2);
STVX_AT(TTaskScheduleItem, Month, 4);
STVX_AT(TTaskScheduleItem, Day, 5);
STVX_AT(TTaskScheduleItem, Hour, 6);
STVX_AT(TTaskScheduleItem, Minute, 7);
STVX_AT(TTaskScheduleItem, OperateType, 8);
STVX_AT(TTaskScheduleItem, Fired, 9);
STVX_AT(TTaskScheduleItem, IgnoreByPlayers, 10);
STVX_AT(TTaskScheduleItem, PlayersLimit, 11);
STVX_AT(TTaskScheduleItem, Reserved, 12);

static_assert(sizeof(TServerRecord) == 1770);
STVX_AT(TServerRecord, ServerName, 0);
STVX_AT(TServerRecord, IPAddress, 64);
STVX_AT(TServerRecord, Port, 80);
STVX_AT(TServerRecord, ProtocolKind, 82);
STVX_AT(TServerRecord, Players, 83);
STVX_AT(TServerRecord, ExecutableFile, 84);
STVX_AT(TServerRecord, Parameters, 606);
STVX_AT(TServerRecord, Priority, 1630);
STVX_AT(TServerRecord, AffinityMask, 1631);
STVX_AT(TServerRecord, Restarts, 1635);
STVX_AT(TServerRecord, TaskSchedule, 1639);
STVX_AT(TServerRecord, TimeoutCount, 1699);
STVX_AT(TServerRecord, LostCount, 1701);
STVX_AT(TServerRecord, HideServer, 1703);
STVX_AT(TServerRecord, QueryPending, 1704);
STVX_AT(TServerRecord, Paused, 1705);
STVX_AT(TServerRecord, Reserved, 1706);
STVX_AT(TServerRecord, SortIndex, 1766);
#undef STVX_AT

using PServerRecord = TServerRecord*;

// The servers in display order (= list-view rows = file order). Owns its records.
// Add/Insert take ownership; Delete and Clear free. After any change of membership,
// order, IPAddress or Port the owner calls SortServerIndex before returning to the
// message loop, since FindServerByAddress relies on the permutation.
class TServerList {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    PServerRecord Get(int index) const { return items_.at(index).get(); }
    PServerRecord operator[](int index) const { return Get(index); }
    int Add(std::unique_ptr<TServerRecord> record);
    void Insert(int index, std::unique_ptr<TServerRecord> record);
    void Delete(int index);
    // Takes the record out without freeing it (used to move a row).
    std::unique_ptr<TServerRecord> Extract(int index);
    void Clear() { items_.clear(); }

  private:
    std::vector<std::unique_ptr<TServerRecord>> items_;
};

// A zero-filled record in its "new" run-time state (Restarts -1).
std::unique_ptr<TServerRecord> NewServerRecord();

// The record's IP text: its characters up to the first zero, at most 16.
std::string IPAddressText(const TServerRecord& record);

int32_t CompareServerAddress(const std::string& ip, uint16_t port, const TServerRecord* record);
int32_t CompareServers(const TServerRecord* a, const TServerRecord* b);

// Shell sort of the permutation held in the SortIndex slots (records never move).
void SortServerIndex(TServerList& list);
// List index of a record with this address, or -1.
int32_t FindServerByAddress(const TServerList& list, const std::string& ip, uint16_t port);

// The program's one server list, owned by the main form for the program's lifetime.
extern std::unique_ptr<TServerList> ServerList;

} // namespace stvx
