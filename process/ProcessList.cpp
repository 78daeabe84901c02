#include "process/ProcessList.h"

#include "win/Handles.h"
#include "process/ModulePath.h"
#include "process/ModulePathCache.h"
#include "process/Privilege.h"
#include "core/ShellSort.h"

namespace stvx {

int32_t CompareImagePath(const std::wstring& A, const std::wstring& B) {
    // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.data(),
                          static_cast<int>(A.size()), B.data(), static_cast<int>(B.size())) -
           CSTR_EQUAL;
}

TProcessList::TProcessList(TProcessListMode Mode, NtQuerySystemInformationFn Query,
                           TModulePathCache* Paths)
    : query_(Query), FPaths(Paths) {
    if (Mode == pmAuto)
        LoadAuto();
    else if (Mode == pmNtQuery)
        LoadByNtQuery();
    else
        LoadByPsApi();
    Sort();
}

TProcessList::TProcessList(std::vector<TProcessEntry> Entries)
    : query_(nullptr), FList(std::move(Entries)) {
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
    for (DWORD id : EnumProcessIds())
        AddProcess(id);
}

void TProcessList::AddProcess(DWORD ProcessID) {
    std::wstring path;
    if (ReadModulePath(ProcessID, path)) Append(ProcessID, std::move(path));
}

void TProcessList::Append(DWORD ProcessID, std::wstring ModulePath, LONGLONG CreateTime) {
    FList.push_back({ProcessID, DropNtPrefix(std::move(ModulePath)), Count(), CreateTime});
}

void TProcessList::Sort() {
    ShellSortSlots(
        Count(), [&](int32_t i) -> int32_t& { return FList[i].SortIndex; },
        [&](int32_t a, int32_t b) {
            return CompareImagePath(FList[a].ImagePath, FList[b].ImagePath) < 0;
        });
}

int TProcessList::IndexOfPath(const std::wstring& Path) const {
    const int32_t found = BinarySearchSlots(
        Count(), [&](int32_t i) { return FList[i].SortIndex; },
        [&](int32_t k) { return CompareImagePath(Path, FList[k].ImagePath); });
    if (found >= 0) return found;
    return IndexOfSameFile(Path);
}

// Decides for each entry in list order as SamePath(ImagePath, Path) would: equal texts
// first, then the files' identities. A check pass looks up every stopped server here, so
// the texts are upper-cased and the files read once per snapshot, not once per lookup.
int TProcessList::IndexOfSameFile(const std::wstring& Path) const {
    if (scan_.size() != FList.size()) {
        scan_.clear();
        scan_.reserve(FList.size());
        for (const TProcessEntry& entry : FList)
            scan_.push_back({UpperCasePath(entry.ImagePath)});
    }
    const std::wstring upper = UpperCasePath(Path);
    // A sought file that cannot be opened is the same as no other file.
    const std::optional<TFileIdentity>& sought = SoughtIdentity(upper, Path);
    for (int i = 0; i < Count(); ++i) {
        if (scan_[i].UpperPath == upper) return i;
        if (sought && IdentityOf(i) == sought) return i;
    }
    return -1;
}

const std::optional<TFileIdentity>& TProcessList::IdentityOf(int Index) const {
    TScanEntry& scan = scan_[Index];
    if (!scan.IdentityRead) {
        const TProcessEntry& entry = FList[Index];
        scan.Identity =
            FPaths ? FPaths->IdentityOf({entry.ProcessID, entry.CreateTime}, entry.ImagePath)
                   : ReadFileIdentity(entry.ImagePath);
        scan.IdentityRead = true;
    }
    return scan.Identity;
}

const std::optional<TFileIdentity>& TProcessList::SoughtIdentity(const std::wstring& UpperPath,
                                                                 const std::wstring& Path) const {
    const auto known = sought_.find(UpperPath);
    if (known != sought_.end()) return known->second;
    return sought_.emplace(UpperPath, ReadFileIdentity(Path)).first->second;
}

void TProcessList::Terminate(int Index) const {
    TerminateWithDebugPrivilege(GetItem(Index).ProcessID);
}

// The check pass restores every running server's mask each pass, for the case that
// someone else changed it. Reading needs only the limited query right and leaves the
// process's threads alone, where a write touches each of them; so the mask is written
// only when it differs.
void TProcessList::SetAffinity(int Index, DWORD Mask) const {
    const DWORD id = GetItem(Index).ProcessID;
    UniqueKernelHandle process =
        OpenProcessHandle(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_SET_INFORMATION, id);
    // A process that refuses the query may still allow the write alone.
    if (!process) process = OpenProcessHandle(PROCESS_SET_INFORMATION, id);
    if (!process) return;
    DWORD_PTR current = 0, system = 0;
    if (GetProcessAffinityMask(process.get(), &current, &system) && current == Mask) return;
    // A refused mask is silent; the check pass re-applies it every pass.
    SetProcessAffinityMask(process.get(), Mask);
}

} // namespace stvx
