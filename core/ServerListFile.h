// The server list file: the records of the server list written one after the other,
// 1770 bytes each, in list order, with no header. The legacy list of the previous version
// has the same records without task entries; it is read once and never written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ServerListFileSystem.h"
#include "core/ServerRows.h"
#include "core/uTypes.h"

namespace stvx {

inline const std::wstring ServerListFile = L"stvx.l24";
inline const std::wstring OldServerListFile = L"serverlist.dat";

// The texts of a loaded record's list-view row, in column order: name, IP address, port,
// executable, priority name, process status, network status, map, players, restarts.
using TServerRow = std::array<std::wstring, kServerListColumnCount>;

// What the loader needs from outside the core. Called in the GUI thread during the load.
struct TServerListLoadHooks {
    // GetIPFromParams and GetPortFromParams for a record's parameter line. Required.
    std::function<std::string(const std::wstring& params)> IPFromParams;
    std::function<int32_t(const std::wstring& params)> PortFromParams;
    // Item `priority` (0..2) of the server dialog's priority list. Required.
    std::function<std::wstring(uint8_t priority)> PriorityName;
    // The record's 8-bit IP text as the row shows it (the ANSI code page on Windows);
    // when empty, each byte becomes the code unit of the same value.
    std::function<std::wstring(const std::string& ip)> WidenIP;
    // The message-table text shown as status of a paused server ("Paused Monitor").
    std::wstring PausedText = L"Paused Monitor";
    // Called once the file is open, before the list is emptied: delete every row.
    std::function<void()> ClearRows;
    // Called after each record is appended, with its list index: append its row.
    std::function<void(int index, const TServerRecord& record, const TServerRow& row)> AddRow;
};

// Writes every record of the list to appDir + fileName (empty: ServerListFile). The old
// content is replaced in one step; on any failure the file keeps it. Returns success.
bool SaveServerList(const TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                    const std::wstring& fileName);

// How a load went.
enum class TListLoad {
    Missing, // no such file: the list and the rows are as they were
    Whole,   // every whole record of the file is in the list
    // The file exists, but it could not be opened (the list and the rows are as they
    // were), its size could not be taken (the list is empty), or a read came back short
    // (the records before it are in the list).
    NotWhole,
};

// Replaces the list and the rows with the records of appDir + fileName (empty:
// ServerListFile). A missing or unopenable file leaves both as they are. The records are
// read one by one and only whole ones; the address is recomputed from the parameter
// line, the run-time fields are reset, Priority is limited to 2, and the sort index is
// rebuilt.
TListLoad LoadServerList(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                         const std::wstring& fileName, const TServerListLoadHooks& hooks);

// The row a freshly loaded record gets.
TServerRow LoadedServerRow(const TServerRecord& record, const TServerListLoadHooks& hooks);

} // namespace stvx
