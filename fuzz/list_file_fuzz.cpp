// libFuzzer target: any bytes as the server list file. Loading never fails, whatever
// the records hold; the records that load are the file's whole records with their
// address taken from their parameter line and their run-time fields reset; saved and
// loaded again they are the same records; and a read that stops early keeps the records
// before it.
// max_len: 8000, four list records and a torn fifth.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/ParamParse.h"
#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/core/FakeFileSystem.h"
#include "tests/support/core/FakeParamPlatform.h"

namespace {

using namespace stvx;
using fuzz::Check;

const std::wstring kDir = L"C:\\stvx\\";
constexpr size_t kRecordSize = sizeof(TServerRecord);

struct Loaded {
    TServerList list;
    std::vector<TServerRow> rows;
    TListLoad result = TListLoad::Missing;
};

const test::FakeParamPlatform kPlatform;

TServerListLoadHooks Hooks(std::vector<TServerRow>& rows) {
    TServerListLoadHooks h;
    h.IPFromParams = [](const std::wstring& p) { return GetIPFromParams(p, kPlatform); };
    h.PortFromParams = [](const std::wstring& p) { return GetPortFromParams(p, kPlatform); };
    // Only the dialog's three priorities have a name.
    h.PriorityName = [](uint8_t p) {
        return std::vector<std::wstring>{L"Normal", L"High", L"Real Time"}.at(p);
    };
    h.ClearRows = [&rows] { rows.clear(); };
    h.AddRow = [&rows](int index, const TServerRecord&, const TServerRow& row) {
        Check(index == static_cast<int>(rows.size()));
        rows.push_back(row);
    };
    return h;
}

void Load(test::FakeFileSystem& fs, Loaded& into) {
    into.result = LoadServerList(into.list, fs, kDir, ServerListFile, Hooks(into.rows));
}

std::string Image(const TServerList& list) {
    std::string bytes;
    for (int i = 0; i < list.Count(); ++i)
        bytes.append(reinterpret_cast<const char*>(list[i]), kRecordSize);
    return bytes;
}

// What the loader promises of each record, checked against the file's bytes.
void CheckRecord(const TServerRecord& r, const TServerRow& row, const char* stored) {
    TServerRecord file;
    std::memcpy(&file, stored, kRecordSize);
    const std::wstring params = FieldText(r.Parameters);
    Check(IPAddressText(r) == GetIPFromParams(params, kPlatform).substr(0, kIPAddressChars - 1));
    Check(r.Port == static_cast<uint16_t>(GetPortFromParams(params, kPlatform)));
    Check(r.Restarts == -1 && r.ProtocolKind == pkNone && r.Players == 0);
    Check(r.TimeoutCount == 0 && r.LostCount == 0 && r.QueryPending == 0);
    Check(std::all_of(std::begin(r.Reserved), std::end(r.Reserved), [](uint8_t b) { return !b; }));
    Check(r.Priority == std::min<uint8_t>(file.Priority, spRealTime));
    Check(std::memcmp(r.TaskSchedule, file.TaskSchedule, sizeof r.TaskSchedule) == 0);
    Check(std::memcmp(r.ServerName, file.ServerName, sizeof r.ServerName) == 0);
    Check(std::memcmp(r.Parameters, file.Parameters, sizeof r.Parameters) == 0);
    Check(row[colServerName] == FieldText(r.ServerName));
    Check(row[colPort] == std::to_wstring(r.Port));
    Check(row[colProcessStatus] == (r.Paused ? L"Paused Monitor" : L"-"));
}

} // namespace

// The whole input is the file; its first byte also says where a second, failing read
// stops (a share of the file).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring path = kDir + ServerListFile;
    test::FakeFileSystem fs;
    fs.files[path] = bytes;

    Loaded first;
    Load(fs, first);
    Check(first.result == TListLoad::Whole);
    Check(static_cast<size_t>(first.list.Count()) == size / kRecordSize);
    Check(first.rows.size() == static_cast<size_t>(first.list.Count()));
    for (int i = 0; i < first.list.Count(); ++i)
        CheckRecord(*first.list[i], first.rows[i], bytes.data() + i * kRecordSize);

    Check(SaveServerList(first.list, fs, kDir, L""));
    const std::string saved = fs.files[path];
    Check(saved == Image(first.list));
    Loaded second;
    Load(fs, second);
    Check(Image(second.list) == saved);
    Check(second.rows == first.rows);

    fs.files[path] = bytes;
    const size_t readable = size == 0 ? 0 : size * data[0] / 256;
    fs.faults[path].readableBytes = readable;
    Loaded cut;
    Load(fs, cut);
    const size_t whole = readable / kRecordSize;
    Check(static_cast<size_t>(cut.list.Count()) == std::min<size_t>(whole, size / kRecordSize));
    Check(cut.result == (whole < size / kRecordSize ? TListLoad::NotWhole : TListLoad::Whole));
    for (int i = 0; i < cut.list.Count(); ++i) {
        // SortIndex belongs to the sort of the shorter list.
        Check(std::memcmp(cut.list[i], first.list[i], offsetof(TServerRecord, SortIndex)) == 0);
    }
    return 0;
}
