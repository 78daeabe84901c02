#include "process/NativeQuery.h"

#include <winternl.h>

#include <cstddef>
#include <memory>

#include "win/Handles.h"

namespace stvx {

// Only NextEntryOffset, CreateTime and UniqueProcessId are read; their places in the
// 64-bit layout.
#ifdef _WIN64
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, NextEntryOffset) == 0);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, CreateTime) == 0x20);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) == 0x50);
#endif

namespace {

NtQuerySystemInformationFn ResolveNtQuery() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) {
        // Every process has ntdll mapped; this path only exists for completeness. The
        // library stays loaded for the program's lifetime since its entry point does.
        static UniqueLibrary loaded(LoadLibraryW(L"ntdll.dll"));
        ntdll = loaded.get();
    }
    if (!ntdll) return nullptr;
    FARPROC proc = GetProcAddress(ntdll, "NtQuerySystemInformation");
    if (!proc) proc = GetProcAddress(ntdll, "ZwQuerySystemInformation");
    return reinterpret_cast<NtQuerySystemInformationFn>(reinterpret_cast<void*>(proc));
}

// The query buffer. Replacing it frees the old block first and copies nothing, so the
// peak is one block.
class QueryBuffer {
  public:
    void Replace(ULONG size) {
        data_.reset();
        size_ = size;
        if (size > 0) data_ = std::make_unique_for_overwrite<std::byte[]>(size);
    }
    std::byte* data() const { return data_.get(); }
    ULONG size() const { return size_; }

  private:
    std::unique_ptr<std::byte[]> data_;
    ULONG size_ = 0;
};

constexpr size_t kRecordHead =
    offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) + sizeof(HANDLE);

// Each record holds the byte distance to the next one, 0 in the last. A record that
// would reach past the buffer ends the walk.
std::vector<TProcessRecord> WalkProcessRecords(const QueryBuffer& buffer) {
    std::vector<TProcessRecord> records;
    size_t offset = 0;
    while (buffer.data() && offset + kRecordHead <= buffer.size()) {
        const auto* record =
            reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        records.push_back({static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(record->UniqueProcessId)),
                           record->CreateTime.QuadPart});
        if (record->NextEntryOffset == 0) break;
        offset += record->NextEntryOffset;
    }
    return records;
}

bool Succeeded(LONG status) {
    return status >= 0;
}

} // namespace

NtQuerySystemInformationFn NtQuerySystemInformationProc() {
    static const NtQuerySystemInformationFn proc = ResolveNtQuery();
    return proc;
}

void uProcessInitialization() {
    NtQuerySystemInformationProc();
}

std::optional<std::vector<TProcessRecord>> QueryProcessRecords(NtQuerySystemInformationFn query) {
    if (!query) return std::nullopt;
    QueryBuffer buffer;
    for (;;) {
        ULONG needed = 0;
        LONG status = query(kSystemProcessInformation, buffer.data(), buffer.size(), &needed);
        if (Succeeded(status)) break;
        if (status != kStatusInfoLengthMismatch) return std::nullopt;
        if (needed > 0) {
            buffer.Replace(needed);
            status = query(kSystemProcessInformation, buffer.data(), buffer.size(), &needed);
            if (Succeeded(status)) break;
        }
        buffer.Replace(buffer.size() + kQueryBufferGrowth);
    }
    return WalkProcessRecords(buffer);
}

std::optional<std::vector<DWORD>> QueryProcessIds(NtQuerySystemInformationFn query) {
    const auto records = QueryProcessRecords(query);
    if (!records) return std::nullopt;
    std::vector<DWORD> ids;
    ids.reserve(records->size());
    for (const TProcessRecord& record : *records)
        ids.push_back(record.ProcessID);
    return ids;
}

} // namespace stvx
