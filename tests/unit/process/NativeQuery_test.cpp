// The buffer rule of the native process query, driven by a scripted query function.
#include "process/NativeQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace stvx::test {
namespace {

// Byte places in the 64-bit SYSTEM_PROCESS_INFORMATION, written by hand so that a wrong
// layout in the reader shows.
constexpr size_t kNextEntryAt = 0;
constexpr size_t kCreateTimeAt = 0x20;
constexpr size_t kProcessIdAt = 0x50;

struct Script {
    std::vector<ULONG> needed; // per call while failing: the Needed size to report
    size_t failures = 0;       // calls answered with failStatus first
    LONG failStatus = kStatusInfoLengthMismatch;
    std::vector<DWORD> pids;        // records of the final answer
    std::vector<LONGLONG> created;  // their creation times (none: 0)
    std::vector<ULONG> recordSizes; // byte length of each record (its NextEntryOffset)
    std::vector<ULONG> sizesSeen;
};
Script script;

LONG NTAPI ScriptedQuery(ULONG infoClass, PVOID buffer, ULONG length, PULONG needed) {
    EXPECT_EQ(infoClass, kSystemProcessInformation);
    const size_t call = script.sizesSeen.size();
    script.sizesSeen.push_back(length);
    if (call < script.failures) {
        if (call < script.needed.size()) *needed = script.needed[call];
        return script.failStatus;
    }
    // After the scripted failures the answer is honest: too small a buffer gets the
    // mismatch and the exact size needed.
    ULONG total = 0;
    for (ULONG size : script.recordSizes)
        total += size;
    if (length < total) {
        *needed = total;
        return kStatusInfoLengthMismatch;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t at = 0;
    for (size_t i = 0; i < script.pids.size(); ++i) {
        const ULONG next = i + 1 < script.pids.size() ? script.recordSizes[i] : 0;
        std::memcpy(bytes + at + kNextEntryAt, &next, sizeof next);
        const ULONG_PTR pid = script.pids[i];
        std::memcpy(bytes + at + kProcessIdAt, &pid, sizeof pid);
        const LONGLONG created = i < script.created.size() ? script.created[i] : 0;
        std::memcpy(bytes + at + kCreateTimeAt, &created, sizeof created);
        at += script.recordSizes[i];
    }
    return 0;
}

void Reset(Script s) {
    script = std::move(s);
    if (script.recordSizes.empty()) script.recordSizes.assign(script.pids.size(), 0x100);
}

struct BufferRuleCase {
    const char* name;
    size_t failures;
    std::vector<ULONG> needed;
    std::vector<ULONG> expectedSizes;
};

class BufferRule : public testing::TestWithParam<BufferRuleCase> {};

TEST_P(BufferRule, TriesNeededThenGrowsFromIt) {
    const BufferRuleCase& c = GetParam();
    Reset({.needed = c.needed, .failures = c.failures, .pids = {4, 8, 12}});
    const auto ids = QueryProcessIds(&ScriptedQuery);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(script.sizesSeen, c.expectedSizes);
    EXPECT_EQ(*ids, (std::vector<DWORD>{4, 8, 12}));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BufferRule,
    testing::Values(BufferRuleCase{"NeededFitsAtOnce", 0, {}, {0, 768}},
                    // The retry's own Needed is not used: growth starts from the size just tried.
                    BufferRuleCase{"NeededTooSmall", 1, {100}, {0, 100, 32868}},
                    BufferRuleCase{"NoNeededGrowsFromZero", 3, {0, 0, 0}, {0, 32768, 65536, 98304}},
                    // The immediate retry with Needed fails; growth starts from that Needed size,
                    // and the next attempt's own Needed is tried again at once.
                    BufferRuleCase{"NeededThenNeededPlusStep",
                                   4,
                                   {5000, 6000, 7000, 8000},
                                   {0, 5000, 37768, 7000, 39768}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeQuery, OtherStatusFailsEvenAfterMismatches) {
    Reset({.failures = 1,
           .failStatus = static_cast<LONG>(0xC0000022) /* access denied */,
           .pids = {4}});
    EXPECT_FALSE(QueryProcessIds(&ScriptedQuery).has_value());
    EXPECT_EQ(script.sizesSeen.size(), 1u);
    // A mismatch first, then another status: the query gives up at that status.
    struct Mixed {
        static LONG NTAPI Query(ULONG, PVOID, ULONG length, PULONG) {
            script.sizesSeen.push_back(length);
            return script.sizesSeen.size() == 1 ? kStatusInfoLengthMismatch
                                                : static_cast<LONG>(0xC0000017);
        }
    };
    Reset({});
    EXPECT_FALSE(QueryProcessIds(&Mixed::Query).has_value());
    EXPECT_EQ(script.sizesSeen, (std::vector<ULONG>{0, 32768}));
}

TEST(NativeQuery, NoEntryPointFails) {
    EXPECT_FALSE(QueryProcessIds(nullptr).has_value());
}

TEST(NativeQuery, WalkFollowsNextEntryOffsets) {
    // Records of differing lengths, as the system writes them (threads follow each one).
    Reset({.pids = {0, 4, 0x12345678, 96},
           .created = {0, 133000000000000000, -1, 0x0102030405060708},
           .recordSizes = {0x100, 0x1C8, 0x58, 0x100}});
    const auto ids = QueryProcessIds(&ScriptedQuery);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(*ids, (std::vector<DWORD>{0, 4, 0x12345678, 96}));
    const auto records = QueryProcessRecords(&ScriptedQuery);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 4u);
    for (size_t i = 0; i < records->size(); ++i) {
        EXPECT_EQ((*records)[i].ProcessID, script.pids[i]);
        EXPECT_EQ((*records)[i].CreateTime, script.created[i]);
    }
}

// The system's answer names this process with the creation time that the process's own
// times report, which is what tells a reused id apart.
TEST(NativeQuery, RealSystemListsThisProcessWithItsCreationTime) {
    const auto query = NtQuerySystemInformationProc();
    ASSERT_NE(query, nullptr);
    const auto records = QueryProcessRecords(query);
    ASSERT_TRUE(records.has_value());
    const auto own = std::find_if(records->begin(), records->end(), [](const TProcessRecord& r) {
        return r.ProcessID == GetCurrentProcessId();
    });
    ASSERT_NE(own, records->end());
    FILETIME created, exited, kernel, user;
    ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user));
    const LONGLONG expected =
        static_cast<LONGLONG>((uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    EXPECT_NE(expected, 0);
    EXPECT_EQ(own->CreateTime, expected);
}

} // namespace
} // namespace stvx::test
