#include "core/ServerListFile.h"

#include <cstring>

#include "core/RecordText.h"

namespace stvx {

namespace {

constexpr size_t kRecordSize = sizeof(TServerRecord);
constexpr int kMaxIPChars = kIPAddressChars - 1; // the field keeps a terminating zero
constexpr uint8_t kHighestPriority = spRealTime;

std::wstring FullPath(const std::wstring& appDir, const std::wstring& fileName) {
    return appDir + (fileName.empty() ? ServerListFile : fileName);
}

std::wstring WidenBytes(const std::string& bytes) {
    std::wstring text;
    for (unsigned char c : bytes)
        text.push_back(static_cast<wchar_t>(c));
    return text;
}

// The address is always the one the parameter line names, never the stored one.
void RebuildAddress(TServerRecord& record, const TServerListLoadHooks& hooks) {
    const std::wstring params = FieldText(record.Parameters);
    const std::string ip = hooks.IPFromParams(params);
    std::memset(record.IPAddress, 0, sizeof record.IPAddress);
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

std::unique_ptr<TServerRecord> RecordFromBytes(const char* bytes,
                                               const TServerListLoadHooks& hooks) {
    auto record = std::make_unique<TServerRecord>();
    std::memcpy(record.get(), bytes, kRecordSize);
    RebuildAddress(*record, hooks);
    ResetRunTimeFields(*record);
    if (record->Priority > kHighestPriority) record->Priority = kHighestPriority;
    return record;
}

} // namespace

TServerRow LoadedServerRow(const TServerRecord& record, const TServerListLoadHooks& hooks) {
    const std::string ip = IPAddressText(record);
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

void LoadServerList(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                    const std::wstring& fileName, const TServerListLoadHooks& hooks) {
    const std::wstring path = FullPath(appDir, fileName);
    if (!fs.FileExists(path)) return;
    const TFileReadResult file = fs.ReadWholeFile(path);
    if (!file.Opened) return;

    list.Clear();
    if (hooks.ClearRows) hooks.ClearRows();
    // Bytes after the last whole record are never looked at.
    const size_t count = file.Data.size() / kRecordSize;
    for (size_t i = 0; i < count; ++i) {
        const int index = list.Add(RecordFromBytes(file.Data.data() + i * kRecordSize, hooks));
        if (hooks.AddRow) hooks.AddRow(index, *list[index], LoadedServerRow(*list[index], hooks));
    }
    SortServerIndex(list);
}

void LoadServerListAtStart(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                           const TServerListLoadHooks& hooks) {
    if (fs.FileExists(appDir + ServerListFile)) {
        LoadServerList(list, fs, appDir, ServerListFile, hooks);
        return;
    }
    LoadServerList(list, fs, appDir, OldServerListFile, hooks);
    for (int i = 0; i < list.Count(); ++i)
        std::memset(list[i]->TaskSchedule, 0, sizeof list[i]->TaskSchedule);
    SaveServerList(list, fs, appDir, ServerListFile);
}

} // namespace stvx
