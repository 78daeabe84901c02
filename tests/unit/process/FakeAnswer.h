// A native process query that answers with the records given here, each at its place in
// the 64-bit layout: the link to the next record, the creation time and the id. Shared by
// the tests of the snapshots that keep what they read from one answer to the next.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

#include "process/NativeQuery.h"

namespace stvx::test {

// The system's processes, and whether the query fails (a snapshot given AnswerIds then
// falls back to the older enumeration of these same processes).
inline std::vector<TProcessRecord> answer;
inline bool answerFails = false;

// The older enumeration's answer: the ids alone.
inline std::vector<DWORD> AnswerIds() {
    std::vector<DWORD> ids;
    for (const TProcessRecord& record : answer)
        ids.push_back(record.ProcessID);
    return ids;
}

inline LONG NTAPI AnswerQuery(ULONG, PVOID buffer, ULONG length, PULONG needed) {
    constexpr LONG kStatusUnsuccessful = static_cast<LONG>(0xC0000001);
    if (answerFails) return kStatusUnsuccessful;
    constexpr ULONG kRecord = 0x100;
    const ULONG total = static_cast<ULONG>(answer.size()) * kRecord;
    if (length < total) {
        *needed = total;
        return kStatusInfoLengthMismatch;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < answer.size(); ++i) {
        const ULONG next = i + 1 < answer.size() ? kRecord : 0;
        const ULONG_PTR pid = answer[i].ProcessID;
        std::memcpy(bytes + i * kRecord, &next, sizeof next);
        std::memcpy(bytes + i * kRecord + 0x20, &answer[i].CreateTime, sizeof(LONGLONG));
        std::memcpy(bytes + i * kRecord + 0x50, &pid, sizeof pid);
    }
    return 0;
}

} // namespace stvx::test
