#include "core/ServerListKeeping.h"

#include <cstring>

#include "core/DelphiFormat.h"

namespace stvx {

namespace {

// Names tried for the copy when the first is taken (two runs within one second).
constexpr int kCopyNameAttempts = 9;

std::wstring FullPath(const std::wstring& appDir, const std::wstring& fileName) {
    return appDir + (fileName.empty() ? ServerListFile : fileName);
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

void Log(const TListFileLog& log, const std::wstring& text) {
    if (log) log(text);
}

void ClearTaskBlocks(TServerList& list) {
    for (int i = 0; i < list.Count(); ++i)
        std::memset(list[i]->TaskSchedule, 0, sizeof list[i]->TaskSchedule);
}

// Keeps a copy of the file under the first free name; the copy's path, or empty.
std::wstring KeepCopyOf(const std::wstring& path, IListFileSystem& fs, const TLocalTime& now) {
    for (int attempt = 1; attempt <= kCopyNameAttempts; ++attempt) {
        const std::wstring name = KeptCopyName(path, now, attempt);
        if (fs.FileExists(name)) continue;
        return fs.KeepCopy(path, name) ? name : std::wstring();
    }
    return {};
}

// Before the first save over a file not read whole: its records are kept aside. False
// when they could not be, and the file must then stay as it is.
bool KeepUnreadRecords(const std::wstring& path, IListFileSystem& fs, TListFileState& state,
                       const TLocalTime& now, const TListFileLog& log) {
    if (state.NotReadWhole.empty() || state.NotReadWhole != path) return true;
    // Gone meanwhile (removed by hand): nothing left to keep.
    if (!fs.FileExists(path)) {
        state.NotReadWhole.clear();
        return true;
    }
    const std::wstring copy = KeepCopyOf(path, fs, now);
    if (copy.empty()) {
        Log(log, L"Server list not saved: no copy could be kept of " + Quoted(path) +
                     L", which was not read whole at start.");
        return false;
    }
    state.NotReadWhole.clear();
    Log(log, L"Server list file " + Quoted(path) +
                 L" was not read whole at start; its earlier content is kept in " + Quoted(copy) +
                 L".");
    return true;
}

bool SaveAndReport(const TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                   const std::wstring& fileName, const TListFileLog& log) {
    if (SaveServerList(list, fs, appDir, fileName)) return true;
    Log(log, L"Server list could not be saved to " + Quoted(FullPath(appDir, fileName)) + L".");
    return false;
}

} // namespace

std::wstring KeptCopyName(const std::wstring& path, const TLocalTime& now, int attempt) {
    const std::wstring stamp = Format(L".%0.4d-%0.2d-%0.2d_%0.2d%0.2d%0.2d", now.Year, now.Month,
                                      now.Day, now.Hour, now.Minute, now.Second);
    const std::wstring serial = attempt > 1 ? L"-" + std::to_wstring(attempt) : L"";
    return path + stamp + serial + L".bak";
}

void LoadServerListAtStart(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                           const TServerListLoadHooks& hooks, const TListFileLog& log,
                           TListFileState& state) {
    const std::wstring current = appDir + ServerListFile;
    if (fs.FileExists(current)) {
        // Marked before the load, so that a load cut short by an exception stays marked.
        state.NotReadWhole = current;
        if (LoadServerList(list, fs, appDir, ServerListFile, hooks) != TListLoad::NotWhole) {
            state.NotReadWhole.clear();
            return;
        }
        Log(log, L"Server list file " + Quoted(current) +
                     L" could not be read whole; a copy of it is kept before the list is next "
                     L"saved.");
        return;
    }
    const TListLoad old = LoadServerList(list, fs, appDir, OldServerListFile, hooks);
    ClearTaskBlocks(list);
    if (old == TListLoad::NotWhole) {
        // Both files stay as they are: the next start tries the legacy list again.
        Log(log, L"Earlier server list " + Quoted(appDir + OldServerListFile) +
                     L" could not be read whole and is not turned into " + Quoted(current) +
                     L"; the next start tries again unless the list is saved before.");
        return;
    }
    SaveAndReport(list, fs, appDir, ServerListFile, log);
}

bool SaveServerListKeeping(const TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                           const std::wstring& fileName, TListFileState& state,
                           const TLocalTime& now, const TListFileLog& log) {
    if (!KeepUnreadRecords(FullPath(appDir, fileName), fs, state, now, log)) return false;
    return SaveAndReport(list, fs, appDir, fileName, log);
}

} // namespace stvx
