// Files in memory and byte images of stored records, for the server list file's tests.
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

namespace stvx::test {

constexpr size_t kRecord = 1770;
inline const std::wstring kDir = L"C:\\stvx\\";
inline const std::wstring kList = kDir + L"stvx.l24";
inline const std::wstring kOld = kDir + L"serverlist.dat";

// How a file in memory misbehaves when read.
struct FakeReadFault {
    bool unopenable = false;         // exists, but cannot be opened (locked, or gone meanwhile)
    bool noSize = false;             // opens, but its size cannot be taken
    size_t readableBytes = SIZE_MAX; // reads stop there (a bad sector)
    uint64_t claimedSize = 0;        // when not 0: the size reported instead of the real one
};

class FakeReader : public IListFileReader {
  public:
    FakeReader(const std::string& data, const FakeReadFault& fault, size_t& largestRead)
        : data_(data), fault_(fault), largestRead_(largestRead) {}
    std::optional<uint64_t> Size() override {
        if (fault_.noSize) return std::nullopt;
        return fault_.claimedSize ? fault_.claimedSize : data_.size();
    }
    bool ReadExactly(void* buffer, size_t count) override {
        largestRead_ = std::max(largestRead_, count);
        const size_t end = std::min(data_.size(), fault_.readableBytes);
        if (at_ + count > end) return false;
        std::memcpy(buffer, data_.data() + at_, count);
        at_ += count;
        return true;
    }

  private:
    std::string data_;
    FakeReadFault fault_;
    size_t& largestRead_;
    size_t at_ = 0;
};

struct FakeFileSystem : IListFileSystem {
    std::map<std::wstring, std::string> files;
    std::map<std::wstring, FakeReadFault> faults;
    std::set<std::wstring> uncopyable; // KeepCopy fails for these
    bool failWrites = false;
    int replaces = 0;
    size_t largestRead = 0;

    bool FileExists(const std::wstring& path) override { return files.count(path) != 0; }
    std::unique_ptr<IListFileReader> OpenForReading(const std::wstring& path) override {
        if (!files.count(path) || faults[path].unopenable) return nullptr;
        return std::make_unique<FakeReader>(files[path], faults[path], largestRead);
    }
    bool ReplaceWholeFile(const std::wstring& path, const std::string& data) override {
        ++replaces;
        if (failWrites) return false;
        files[path] = data;
        return true;
    }
    bool KeepCopy(const std::wstring& path, const std::wstring& copyPath) override {
        if (!files.count(path) || files.count(copyPath) || uncopyable.count(path)) return false;
        files[copyPath] = files[path];
        return true;
    }
};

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

// Byte images compare by size and first difference, not by printing kilobytes.
inline testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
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
