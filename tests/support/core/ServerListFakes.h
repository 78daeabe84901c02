// Byte images of stored records and the loader's rows, for the server list file's tests;
// the files in memory are FakeFileSystem.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ServerListFile.h"
#include "tests/support/core/FakeFileSystem.h"
#include "tests/support/core/SameBytes.h"

namespace stvx::test {

constexpr size_t kRecord = 1770;
inline const std::wstring kDir = L"C:\\stvx\\";
inline const std::wstring kList = kDir + L"stvx.l24";
inline const std::wstring kOld = kDir + L"serverlist.dat";

// Little-endian byte images built from the record layout's fixed offsets alone.
inline void Put16(std::string& b, size_t off, uint16_t v) {
    b[off] = char(v & 0xFF);
    b[off + 1] = char(v >> 8);
}
inline void Put32(std::string& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}
inline void PutText(std::string& b, size_t off, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        Put16(b, off + 2 * i, text[i]);
}
inline uint16_t Get16(const std::string& b, size_t off) {
    return uint16_t(uint8_t(b[off]) | uint8_t(b[off + 1]) << 8);
}
inline uint32_t Get32(const std::string& b, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[off + i]);
    return v;
}

// One stored record with every run-time field and the stale address set to junk.
inline std::string RecordBytes(const std::u16string& name, const std::u16string& params,
                               uint8_t priority = 1, uint8_t paused = 0) {
    std::string b(kRecord, '\0');
    PutText(b, 0, name);
    std::memcpy(&b[64], "1.2.3.4", 7); // stale: the loader recomputes it
    Put16(b, 80, 1234);
    b[82] = 3;  // ProtocolKind
    b[83] = 17; // Players
    PutText(b, 84, u"C:\\srv\\" + name + u"\\hlds.exe");
    PutText(b, 606, params);
    b[1630] = char(priority);
    Put32(b, 1631, 0x0000000Fu);
    Put32(b, 1635, 5); // Restarts
    for (size_t t = 1639; t < 1699; ++t)
        b[t] = char(0x40 + (t % 13)); // task entries
    Put16(b, 1699, 9);                // TimeoutCount
    Put16(b, 1701, 8);                // LostCount
    b[1703] = 1;                      // HideServer
    b[1704] = 1;                      // QueryPending
    b[1705] = char(paused);
    std::memset(&b[1706], 0x5A, 60); // Reserved
    Put32(b, 1766, 77);              // SortIndex
    return b;
}

inline std::string ThreeRecords() {
    return RecordBytes(u"alpha", u"+ip 10.0.0.3 -port 27015") +
           RecordBytes(u"beta", u"-game cstrike +ip 10.0.0.1 -port 27016", 0, 1) +
           RecordBytes(u"gamma", u"-console");
}

// Parameter lines of the form "+ip A -port P"; no key: the local fallback.
inline std::string FakeIP(const std::wstring& params) {
    const size_t at = params.find(L"+ip ");
    if (at == std::wstring::npos) return "127.0.0.1";
    const size_t end = params.find(L' ', at + 4);
    std::string ip;
    for (wchar_t c : params.substr(at + 4, end - at - 4))
        ip.push_back(char(c));
    return ip;
}
inline int32_t FakePort(const std::wstring& params) {
    const size_t at = params.find(L"-port ");
    return at == std::wstring::npos ? 27015 : std::stoi(params.substr(at + 6));
}

// The list view's rows as the loader fills them.
struct Rows {
    std::vector<TServerRow> rows;
    int clears = 0;
    TServerListLoadHooks Hooks() {
        TServerListLoadHooks h;
        h.IPFromParams = FakeIP;
        h.PortFromParams = FakePort;
        h.PriorityName = [](uint8_t p) {
            return std::vector<std::wstring>{L"Normal", L"High", L"Real Time"}.at(p);
        };
        h.PausedText = L"Angehalten";
        h.ClearRows = [this] { ++clears, rows.clear(); };
        h.AddRow = [this](int index, const TServerRecord&, const TServerRow& row) {
            EXPECT_EQ(index, int(rows.size()));
            rows.push_back(row);
        };
        return h;
    }
};

} // namespace stvx::test
