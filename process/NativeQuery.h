// The native process query (NtQuerySystemInformation, class SystemProcessInformation):
// the entry point, resolved once from ntdll, and the buffer rule that grows the query
// buffer until the system's answer fits.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace stvx {

// The Windows signature: information class, buffer, its length in bytes, the length the
// system needs. Returns an NTSTATUS (success when not negative).
using NtQuerySystemInformationFn = LONG(NTAPI*)(ULONG informationClass, PVOID buffer, ULONG length,
                                                PULONG needed);

constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
// Growth of the query buffer when the system's Needed size was not enough.
constexpr ULONG kQueryBufferGrowth = 0x8000;

// The entry point from ntdll (NtQuerySystemInformation, else ZwQuerySystemInformation),
// or null. Resolved on the first call and never changed afterwards.
NtQuerySystemInformationFn NtQuerySystemInformationProc();

// Resolves the entry point at program start, before any snapshot is taken.
void uProcessInitialization();

// One process of the system's answer. The id and the creation time (100 ns units, as
// FILETIME) together name one process for its whole life: an id is reused only by a
// process created later.
struct TProcessRecord {
    DWORD ProcessID = 0;
    LONGLONG CreateTime = 0;
};

// The processes of the system's answer, in record order. Each attempt queries with
// the present buffer; on STATUS_INFO_LENGTH_MISMATCH it retries at once with the Needed
// size the system reported, then grows the buffer by kQueryBufferGrowth and tries again,
// without a limit. Empty optional: no entry point, or a status other than a success or
// the length mismatch. Allocation failures propagate; the buffer is freed on every path.
std::optional<std::vector<TProcessRecord>> QueryProcessRecords(NtQuerySystemInformationFn query);

// The same answer's process ids alone, in record order.
std::optional<std::vector<DWORD>> QueryProcessIds(NtQuerySystemInformationFn query);

} // namespace stvx
