/*
 * Saves the server list as the raw bytes of each record, back to back, and loads it the same way.
 * Loading clears the list and the rows, then reads as many whole records as the file size holds.
 * For each record it rebuilds the address and port from the parameter line, resets the run-time
 * fields, clamps the priority and reports the row through the hooks. Last, it rebuilds the sort
 * index, even when reading stopped early.
 */
#include "core/ServerListFile.h"

#include <cstring>

#include "core/RecordText.h"

namespace stvx {

namespace {

constexpr size_t kRecordSize = sizeof(TServerRecord);
constexpr int kMaxIPChars = kIPAddressChars - 1; // the field keeps a terminating zero
constexpr uint8_t kHighestPriority = spRealTime;

std::wstring FullPath(const std::wstring& appDir, const std::wstring& fileName) {
    // An empty fileName falls back to ServerListFile. appDir is joined as it is, with no separator
    // added.
    return appDir + (fileName.empty() ? ServerListFile : fileName);
}

std::wstring WidenBytes(const std::string& bytes) {
    std::wstring text;
    // Each byte becomes the wchar_t of the same value, the Latin-1 mapping.
    for (unsigned char c : bytes)
        text.push_back(static_cast<wchar_t>(c));
    return text;
}

// The address is always the one the parameter line names, never the stored one.
void RebuildAddress(TServerRecord& record, const TServerListLoadHooks& hooks) {
    const std::wstring params = FieldText(record.Parameters);
    const std::string ip = hooks.IPFromParams(params);
    std::memset(record.IPAddress, 0, sizeof record.IPAddress);
    // After the zeroing, at most kIPAddressChars - 1 bytes are copied, so the field keeps its
    // terminating zero.
    std::memcpy(record.IPAddress, ip.data(), std::min<size_t>(ip.size(), kMaxIPChars));
    record.Port = static_cast<uint16_t>(hooks.PortFromParams(params));
}

void ResetRunTimeFields(TServerRecord& record) {
    record.Restarts = -1;
    record.ProtocolKind = pkNone;
    record.Players = 0;
    record.TimeoutCount = 0;
    record.LostCount = 0;
    record.QueryPending = 0;
    std::memset(record.Reserved, 0, sizeof record.Reserved);
}

void PrepareLoadedRecord(TServerRecord& record, const TServerListLoadHooks& hooks) {
    RebuildAddress(record, hooks);
    ResetRunTimeFields(record);
    // A priority above spRealTime read from the file is lowered to spRealTime.
    if (record.Priority > kHighestPriority) record.Priority = kHighestPriority;
}

// Reads the file's whole records into the emptied list, one at a time, so that memory
// grows only with what was really read, whatever size the file claims.
TListLoad ReadRecords(TServerList& list, IListFileReader& file, const TServerListLoadHooks& hooks) {
    const std::optional<uint64_t> size = file.Size();
    if (!size) return TListLoad::NotWhole;
    // Bytes after the last whole record are never looked at.
    const uint64_t count = *size / kRecordSize;
    for (uint64_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TServerRecord>();
        // A short read ends loading with NotWhole; the records already added stay in the list and
        // rows.
        if (!file.ReadExactly(record.get(), kRecordSize)) return TListLoad::NotWhole;
        PrepareLoadedRecord(*record, hooks);
        const int index = list.Add(std::move(record));
        // Each row is reported right after its record is added, together with the record's list
        // index.
        if (hooks.AddRow) hooks.AddRow(index, *list[index], LoadedServerRow(*list[index], hooks));
    }
    return TListLoad::Whole;
}

} // namespace

TServerRow LoadedServerRow(const TServerRecord& record, const TServerListLoadHooks& hooks) {
    const std::string ip = IPAddressText(record);
    // A paused record shows the hook's pause text in both status cells; all other records show
    // "-".
    const std::wstring status = record.Paused ? hooks.PausedText : L"-";
    return {FieldText(record.ServerName),
            hooks.WidenIP ? hooks.WidenIP(ip) : WidenBytes(ip),
            std::to_wstring(record.Port),
            FieldText(record.ExecutableFile),
            hooks.PriorityName(record.Priority),
            status,
            status,
            L"-",
            L"-",
            L"-"};
}

bool SaveServerList(const TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                    const std::wstring& fileName) {
    std::string data;
    data.reserve(list.Count() * kRecordSize);
    for (int i = 0; i < list.Count(); ++i)
        data.append(reinterpret_cast<const char*>(list[i]), kRecordSize);
    return fs.ReplaceWholeFile(FullPath(appDir, fileName), data);
}

TListLoad LoadServerList(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                         const std::wstring& fileName, const TServerListLoadHooks& hooks) {
    const std::wstring path = FullPath(appDir, fileName);
    if (!fs.FileExists(path)) return TListLoad::Missing;
    const std::unique_ptr<IListFileReader> file = fs.OpenForReading(path);
    // A file that exists but cannot be opened leaves the list and the rows untouched.
    if (!file) return TListLoad::NotWhole;

    list.Clear();
    if (hooks.ClearRows) hooks.ClearRows();
    const TListLoad result = ReadRecords(list, *file, hooks);
    // The index is rebuilt even after a NotWhole read, over whatever records were read.
    SortServerIndex(list);
    return result;
}

} // namespace stvx
