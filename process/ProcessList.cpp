#include "process/ProcessList.h"

#include "win/Handles.h"
#include "process/ModulePath.h"
#include "process/ModulePathCache.h"
#include "process/Privilege.h"
#include "core/ShellSort.h"

namespace stvx {

int32_t CompareImagePath(const std::wstring& a, const std::wstring& b) {
    // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

TProcessList::TProcessList(TProcessListMode mode, NtQuerySystemInformationFn query,
                           TModulePathCache* paths, TProcessIdsFn ids)
    : query_(query), ids_(ids), FPaths(paths) {
    if (mode == pmAuto)
        LoadAuto();
    else if (mode == pmNtQuery)
        LoadByNtQuery();
    else
        LoadByPsApi();
    Sort();
}

TProcessList::TProcessList(std::vector<TProcessEntry> entries)
    : query_(nullptr), FList(std::move(entries)) {
    Sort();
}

void TProcessList::LoadAuto() {
    if (!LoadByNtQuery()) LoadByPsApi();
}

bool TProcessList::LoadByNtQuery() {
    Clear();
    const auto records = QueryProcessRecords(query_);
    if (!records) return false;
    if (!FPaths) {
        for (const TProcessRecord& record : *records)
            AddProcess(record.ProcessID);
        return true;
    }
    const auto paths = FPaths->PathsOf(*records);
    for (size_t i = 0; i < records->size(); ++i)
        if (paths[i]) Append((*records)[i].ProcessID, *paths[i], (*records)[i].CreateTime);
    return true;
}

void TProcessList::LoadByPsApi() {
    Clear();
    // Its lookups renew the sought files' records, so it counts as an answer for them.
    if (FPaths) FPaths->BeginAnswerWithoutPaths();
    for (DWORD id : ids_ ? ids_() : EnumProcessIds())
        AddProcess(id);
}

void TProcessList::AddProcess(DWORD processId) {
    std::wstring path;
    if (FPaths ? FPaths->ReadPath(processId, path) : ReadModulePath(processId, path))
        Append(processId, std::move(path));
}

void TProcessList::Append(DWORD processId, std::wstring modulePath, LONGLONG createTime) {
    FList.push_back({processId, DropNtPrefix(std::move(modulePath)), Count(), createTime});
}

void TProcessList::Sort() {
    ShellSortSlots(
        Count(), [&](int32_t i) -> int32_t& { return FList[i].SortIndex; },
        [&](int32_t a, int32_t b) {
            return CompareImagePath(FList[a].ImagePath, FList[b].ImagePath) < 0;
        });
}

int TProcessList::IndexOfPath(const std::wstring& path) const {
    const int found = IndexOfText(path);
    return found >= 0 ? found : IndexOfSameFile(path, false);
}

int TProcessList::IndexOfPathAfresh(const std::wstring& path) const {
    const int found = IndexOfText(path);
    return found >= 0 ? found : IndexOfSameFile(path, true);
}

// A binary search by path, ignoring case.
int TProcessList::IndexOfText(const std::wstring& path) const {
    return BinarySearchSlots(
        Count(), [&](int32_t i) { return FList[i].SortIndex; },
        [&](int32_t k) { return CompareImagePath(path, FList[k].ImagePath); });
}

// Decides for each entry in list order as SamePath(ImagePath, path) would: equal texts
// first, then the files' identities. A check pass looks up every stopped server here, so
// the texts are upper-cased and the files read once per snapshot, not once per lookup.
// afresh: each entry's file read after the sought file was.
int TProcessList::IndexOfSameFile(const std::wstring& path, bool afresh) const {
    PrepareScan();
    const std::wstring upper = UpperCasePath(path);
    const TSoughtEntry& sought = Sought(upper, path);
    for (int i = 0; i < Count(); ++i) {
        if (scan_[i].UpperPath == upper) return i;
        // A sought file that cannot be opened is the same as no other file.
        if (!sought.Identity) continue;
        if ((afresh ? IdentityReadAfter(i, sought.ReadAt) : IdentityOf(i)) == sought.Identity)
            return i;
    }
    return -1;
}

void TProcessList::PrepareScan() const {
    if (scan_.size() == FList.size()) return;
    scan_.clear();
    scan_.reserve(FList.size());
    for (const TProcessEntry& entry : FList)
        scan_.push_back({UpperCasePath(entry.ImagePath)});
}

const std::optional<TFileIdentity>& TProcessList::IdentityOf(int index) const {
    TScanEntry& scan = scan_[index];
    if (!scan.IdentityRead) {
        const TProcessEntry& entry = FList[index];
        bool readNow = true;
        scan.Identity = FPaths ? FPaths->IdentityOf({entry.ProcessID, entry.CreateTime},
                                                    entry.ImagePath, &readNow)
                               : ReadFileIdentity(entry.ImagePath);
        scan.IdentityRead = true;
        scan.ReadAt = readNow ? ++reads_ : 0;
    }
    return scan.Identity;
}

const std::optional<TFileIdentity>& TProcessList::IdentityReadAfter(int index,
                                                                    uint64_t after) const {
    TScanEntry& scan = scan_[index];
    if (scan.IdentityRead && scan.ReadAt > after) return scan.Identity;
    const TProcessEntry& entry = FList[index];
    scan.Identity =
        FPaths ? FPaths->IdentityAfresh({entry.ProcessID, entry.CreateTime}, entry.ImagePath)
               : ReadFileIdentity(entry.ImagePath);
    scan.IdentityRead = true;
    scan.ReadAt = ++reads_;
    return scan.Identity;
}

const TProcessList::TSoughtEntry& TProcessList::Sought(const std::wstring& upperPath,
                                                       const std::wstring& path) const {
    const auto known = sought_.find(upperPath);
    if (known != sought_.end()) return known->second;
    std::optional<TFileIdentity> identity;
    if (FPaths) {
        TModulePathCache::TSoughtFile file = FPaths->ReadSought(upperPath, path);
        // The identities taken from the cache in this snapshot may be the replaced files'.
        if (file.KeptDropped)
            for (TScanEntry& scan : scan_)
                scan.IdentityRead = false;
        identity = std::move(file.Identity);
    } else {
        identity = ReadFileIdentity(path);
    }
    return sought_.emplace(upperPath, TSoughtEntry{std::move(identity), ++reads_}).first->second;
}

void TProcessList::Terminate(int index) const {
    TerminateWithDebugPrivilege(GetItem(index).ProcessID);
}

// The check pass restores every running server's mask each pass, for the case that
// someone else changed it. Reading needs only the limited query right and leaves the
// process's threads alone, where a write touches each of them; so the mask is written
// only when it differs.
void TProcessList::SetAffinity(int index, DWORD mask) const {
    const DWORD id = GetItem(index).ProcessID;
    UniqueKernelHandle process =
        OpenProcessHandle(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_SET_INFORMATION, id);
    // A process that refuses the query may still allow the write alone.
    if (!process) process = OpenProcessHandle(PROCESS_SET_INFORMATION, id);
    if (!process) return;
    DWORD_PTR current = 0, system = 0;
    if (GetProcessAffinityMask(process.get(), &current, &system) && current == mask) return;
    // A refused mask is silent; the check pass re-applies it every pass.
    SetProcessAffinityMask(process.get(), mask);
}

} // namespace stvx
