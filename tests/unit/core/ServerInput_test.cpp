/*
 * Tests how a typed server setup is checked before it is stored. CleanParameters turns line breaks
 * and tabs into blanks, trims both ends and cuts the line to 511 characters, and ProcessorBoxCount
 * caps the processor boxes at 32. CheckServerInput runs against a fake platform and a three-record
 * list, in a fixed order: the executable, then the processor boxes, then the port read from the
 * cleaned line, then clashes with listed records. Result fields are written as the checks pass, so
 * each case's result shows how far the checking got.
 */
#include "core/ServerInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "tests/support/core/FakeParamPlatform.h"

namespace stvx::test {
namespace {

// --- the cleaned parameter line ---

struct CleanCase {
    std::wstring typed;
    std::wstring cleaned;
};

// Each CR, LF or CR LF pair counts as one break: "a\rb\nc\r\n\r\nd" has four breaks and so gets
// four blanks, two of them side by side.
TEST(CleanParameters, EachLineBreakBecomesOneBlankTabsBecomeBlanksEndsAreTrimmed) {
    const CleanCase cases[] = {
        {L"", L""},
        {L"-game cstrike -console", L"-game cstrike -console"},
        // a pasted break parts the options on either side as a blank does
        {L"-game cstrike\r\n+map de_dust2", L"-game cstrike +map de_dust2"},
        {L"a\rb\nc\r\n\r\nd", L"a b c  d"},
        {L"a\n\rb", L"a  b"},   // LF CR is no pair: two breaks
        {L"a\r\r\nb", L"a  b"}, // a lone CR, then a pair
        {L"a\r\n\nb", L"a  b"}, // a pair, then a lone LF
        {L"-port\t27016\t-console", L"-port 27016 -console"},
        {L" \t -console \r\n", L"-console"},
        {L"\x01 -x \x1f", L"-x"},
        {L"a\x01\x7f"
         L"b",
         L"a\x01\x7f"
         L"b"}, // control characters inside stay
        {L"\u00e9 +ip 1.2.3.4 \u00a0", L"\u00e9 +ip 1.2.3.4 \u00a0"}, // only codes <= 32 trim
        {L"\r\n\r\n", L""},
    };
    // PrintToString shows the typed line with its escapes when a case fails.
    for (const CleanCase& c : cases)
        EXPECT_EQ(CleanParameters(c.typed), c.cleaned) << testing::PrintToString(c.typed);
}

// The order is breaks to blanks, then trimming, then the cut: 300 a's, 100 LFs and 211 b's make
// 611 characters, the LFs become 100 blanks, and the cut to 511 keeps 111 b's.
TEST(CleanParameters, CutTo511AfterTheBreaksAreBlanksAndTheEndsTrimmed) {
    const std::wstring a511(511, L'a');
    const struct {
        std::wstring typed;
        std::wstring cleaned;
    } cases[] = {
        {a511, a511},
        {a511 + L"b", a511},
        {std::wstring(2000, L'x'), std::wstring(511, L'x')},
        {L"   " + a511 + L"   ", a511},
        {std::wstring(300, L'a') + std::wstring(100, L'\n') + std::wstring(211, L'b'),
         std::wstring(300, L'a') + std::wstring(100, L' ') + std::wstring(111, L'b')},
        {L"\r\n\r\n" + a511 + L"\r\n", a511},
        // a CR LF pair takes one place of the 511
        {std::wstring(509, L'a') + L"\r\nbc", std::wstring(509, L'a') + L" b"},
        // a blank that the cut brings to the end stays
        {std::wstring(510, L'a') + L" bc", std::wstring(510, L'a') + L" "},
    };
    for (const auto& c : cases) {
        const std::wstring cleaned = CleanParameters(c.typed);
        // The length bound is checked apart from the exact text, so an overlong result is named as
        // such.
        EXPECT_LE(cleaned.size(), kMaxParametersChars);
        EXPECT_EQ(cleaned, c.cleaned);
    }
    EXPECT_EQ(kMaxParametersChars, 511u);
}

// The count is capped at 32: 33 and 256 give 32, and 0 gives 0.
TEST(ProcessorBoxCount, TheSystemsCountAtMost32) {
    const std::pair<uint32_t, int> cases[] = {{0, 0},   {1, 1},   {4, 4},
                                              {32, 32}, {33, 32}, {256, 32}};
    for (const auto& [system, boxes] : cases)
        EXPECT_EQ(ProcessorBoxCount(system), boxes) << system;
}

// --- the checks ---

// Files by name; SamePath as the system decides it: equal ignoring case, or two names
// of one file (an 8.3 name, a hard link).
class FakeServerInputPlatform : public IServerInputPlatform {
  public:
    // A path exists when it matches any name of any file, case ignored.
    bool FileExists(const std::wstring& path) const override { return FileOf(path) != nullptr; }
    // Paths match when they are equal ignoring case, or else when both are names of one file; an
    // unknown name belongs to no file, so two unknown paths differ unless their texts match.
    bool SamePath(const std::wstring& a, const std::wstring& b) const override {
        if (Upper(a) == Upper(b)) return true;
        const auto* fa = FileOf(a);
        return fa != nullptr && fa == FileOf(b);
    }
    const IParamPlatform& Params() const override { return params_; }

  private:
    // Names are compared in upper case, which is why files_ lists them upper-cased.
    static std::wstring Upper(std::wstring s) {
        for (wchar_t& c : s)
            c = static_cast<wchar_t>(std::towupper(c));
        return s;
    }
    // Each file with all its names.
    const std::set<std::wstring>* FileOf(const std::wstring& path) const {
        // Returns the set that holds the upper-cased path; the set's address stands for the file
        // itself.
        for (const auto& names : files_)
            if (names.count(Upper(path))) return &names;
        return nullptr;
    }
    // File A has a second name ALINK.EXE, as a hard link would give, and file C has the short name
    // C~1; no entry holds gone.exe or none.exe.
    const std::vector<std::set<std::wstring>> files_ = {
        {L"C:\\SRV\\A\\HLDS.EXE", L"C:\\SRV\\ALINK.EXE"},
        {L"C:\\SRV\\B\\HLDS.EXE"},
        {L"C:\\SRV\\C\\HLDS.EXE", L"C:\\SRV\\C~1\\HLDS.EXE"},
        {L"C:\\SRV\\D\\SRCDS.EXE"},
    };
    FakeParamPlatform params_;
};

// Zero-fills the whole field first, so only the text and zeros remain.
void Put(char16_t* field, size_t size, const std::wstring& text) {
    std::fill_n(field, size, u'\0');
    std::copy(text.begin(), text.end(), field);
}

// Only the executable, address and port are set; the address goes in as given, blanks included.
std::unique_ptr<TServerRecord> Record(const std::wstring& exe, const std::string& ip,
                                      uint16_t port) {
    auto r = NewServerRecord();
    Put(r->ExecutableFile, kExecutableChars, exe);
    std::copy(ip.begin(), ip.end(), r->IPAddress);
    r->Port = port;
    return r;
}

class CheckServerInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Record b's path and address are padded, so the clash checks must trim them; record x's
        // executable exists nowhere, and its port 4464 is 70000 minus 65536.
        list_.Add(Record(L"C:\\srv\\a\\hlds.exe", "10.0.0.1", 27015));
        list_.Add(Record(L"  C:\\srv\\b\\hlds.exe\t", " MyHost ", 27016)); // padded by hand
        list_.Add(Record(L"C:\\srv\\x\\gone.exe", "10.0.0.3", 4464));
    }
    TServerList list_;
    FakeServerInputPlatform platform_;
};

constexpr wchar_t kFree[] = L"C:\\srv\\c\\hlds.exe"; // a file no record has
// Four boxes ticked, matching the processor count of 4 that most cases use.
constexpr uint32_t kAll4 = 0xF;

struct CheckCase {
    const char* what;
    TServerInput input;
    // std::nullopt means the input is accepted.
    std::optional<Msg> message;
    // The result fields afterwards; the fields start as { 0xDEAD, "old", -7, "old" }.
    uint32_t mask;
    std::wstring parameters;
    int32_t port;
    std::string ip;
};

// A failure in the executable or processor checks leaves every result field at its start value; a
// port failure has already set the mask and the cleaned line but leaves the address; a clash sets
// all four. With 4 processors the mask keeps its low four bits, so 0xFFA becomes 0xA and 0xF0
// becomes 0, which fails. A port above 65535 is refused before the clash check, so 70000, whose
// low 16 bits are 4464, is not reported as record x's port.
TEST_F(CheckServerInputTest, ChecksRunInOrderAndTheFirstFailureDecides) {
    const std::wstring old = L"old";
    const CheckCase cases[] = {
        {"no executable",
         {L"", L"-port 1", kAll4, 4},
         Msg::MsgTextSelectExeuteFile,
         0xDEAD,
         old,
         -7,
         "old"},
        {"blanks only",
         {L" \t\r\n ", L"", 0, 4},
         Msg::MsgTextSelectExeuteFile,
         0xDEAD,
         old,
         -7,
         "old"},
        {"no such file",
         {L"C:\\srv\\none.exe", L"", 0, 4},
         Msg::MsgTextExeuteFileNotExits,
         0xDEAD,
         old,
         -7,
         "old"},
        {"no box ticked",
         {kFree, L"-port x", 0, 4},
         Msg::MsgTextMustSelectCPU,
         0xDEAD,
         old,
         -7,
         "old"},
        {"only boxes beyond the processors",
         {kFree, L"", 0xF0, 4},
         Msg::MsgTextMustSelectCPU,
         0xDEAD,
         old,
         -7,
         "old"},
        {"port no number",
         {L"  " + std::wstring(kFree), L"-port x\t", 0xFFA, 4},
         Msg::MsgTextCannotGetPort,
         0xA,
         L"-port x",
         0,
         "old"},
        {"port zero",
         {kFree, L"+port 0", kAll4, 4},
         Msg::MsgTextCannotGetPort,
         kAll4,
         L"+port 0",
         0,
         "old"},
        {"a break parts the port from the next option",
         {kFree, L"-port 27030\r\n+ip 10.0.0.7", kAll4, 4},
         std::nullopt,
         kAll4,
         L"-port 27030 +ip 10.0.0.7",
         27030,
         "10.0.0.7"},
        {"no port option",
         {kFree, L"-game cstrike", 1, 4},
         std::nullopt,
         1,
         L"-game cstrike",
         27015,
         "192.168.1.50"},
        {"a break parts the address from the port option",
         {kFree, L"+ip 10.0.0.7\n-port 27030", 3, 4},
         std::nullopt,
         3,
         L"+ip 10.0.0.7 -port 27030",
         27030,
         "10.0.0.7"},
        {"32 processors",
         {kFree, L"", 0xFFFFFFFF, 32},
         std::nullopt,
         0xFFFFFFFF,
         L"",
         27015,
         "192.168.1.50"},
        {"same executable in other case",
         {L"c:\\SRV\\A\\Hlds.EXE", L"-port 1", 1, 4},
         Msg::MsgTextExeuteFileInList,
         1,
         L"-port 1",
         1,
         "192.168.1.50"},
        {"same executable by another name",
         {L"C:\\srv\\alink.exe", L"-port 1", 1, 4},
         Msg::MsgTextExeuteFileInList,
         1,
         L"-port 1",
         1,
         "192.168.1.50"},
        {"a record's padded path",
         {L"C:\\SRV\\B\\HLDS.EXE", L"-port 1", 1, 4},
         Msg::MsgTextExeuteFileInList,
         1,
         L"-port 1",
         1,
         "192.168.1.50"},
        {"same address and port",
         {kFree, L"+ip 10.0.0.1 -port 27015", 1, 4},
         Msg::MsgTextIPPortInList,
         1,
         L"+ip 10.0.0.1 -port 27015",
         27015,
         "10.0.0.1"},
        {"a record's padded address, other case",
         {kFree, L"+IP myhost +port 27016", 1, 4},
         Msg::MsgTextIPPortInList,
         1,
         L"+IP myhost +port 27016",
         27016,
         "myhost"},
        {"same address, other port",
         {kFree, L"+ip 10.0.0.1 -port 27016", 1, 4},
         std::nullopt,
         1,
         L"+ip 10.0.0.1 -port 27016",
         27016,
         "10.0.0.1"},
        {"a port beyond 16 bits whose low bits are a listed port",
         {kFree, L"+ip 10.0.0.3 -port 70000", 1, 4},
         Msg::MsgTextCannotGetPort,
         1,
         L"+ip 10.0.0.3 -port 70000",
         70000,
         "old"},
        {"the first clashing record decides: address",
         {L"C:\\srv\\b\\hlds.exe", L"+ip 10.0.0.1 -port 27015", 1, 4},
         Msg::MsgTextIPPortInList,
         1,
         L"+ip 10.0.0.1 -port 27015",
         27015,
         "10.0.0.1"},
        {"the first clashing record decides: executable",
         {L"C:\\srv\\a\\hlds.exe", L"+ip myhost -port 27016", 1, 4},
         Msg::MsgTextExeuteFileInList,
         1,
         L"+ip myhost -port 27016",
         27016,
         "myhost"},
        {"editing a record skips it",
         {L"C:\\srv\\a\\hlds.exe", L"+ip 10.0.0.1 -port 27015", 1, 4, 0},
         std::nullopt,
         1,
         L"+ip 10.0.0.1 -port 27015",
         27015,
         "10.0.0.1"},
        {"editing another record",
         {L"C:\\srv\\a\\hlds.exe", L"-port 5", 1, 4, 1},
         Msg::MsgTextExeuteFileInList,
         1,
         L"-port 5",
         5,
         "192.168.1.50"},
    };
    // SCOPED_TRACE tags any failing expectation with the case's text.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // These marker start values show which fields a failing check leaves unwritten.
        TServerInputResult result{0xDEAD, L"old", -7, "old"};
        EXPECT_EQ(CheckServerInput(c.input, list_, platform_, result), c.message);
        EXPECT_EQ(result.AffinityMask, c.mask);
        EXPECT_EQ(result.Parameters, c.parameters);
        EXPECT_EQ(result.Port, c.port);
        EXPECT_EQ(result.IPAddress, c.ip);
    }
}

// None of these is 0, yet only the first three are ports; 270150 is a digit too many.
TEST_F(CheckServerInputTest, APortOutside1To65535CannotBeUsed) {
    // "$" marks a hex number: $FFFF is 65535 and passes, $10000 is 65536 and fails; negative
    // numbers and 2147483647 fail too.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"-port 1", true},      {L"-port 65535", true},       {L"-port $FFFF", true},
        {L"-port 65536", false}, {L"-port 270150", false},     {L"-port $10000", false},
        {L"-port -1", false},    {L"-port 2147483647", false}, {L"-port -2147483648", false},
    };
    for (const auto& [line, usable] : cases) {
        TServerInputResult result;
        // A free executable, one processor and its box ticked, so only the port can fail.
        EXPECT_EQ(CheckServerInput({kFree, line, 1, 1}, list_, platform_, result),
                  usable ? std::nullopt : std::optional(Msg::MsgTextCannotGetPort))
            << testing::PrintToString(std::wstring(line));
    }
}

// The executable and address that clash with the fixture's first record pass against a list with
// no records.
TEST_F(CheckServerInputTest, AnEmptyListRefusesNothing) {
    const TServerList empty;
    TServerInputResult result;
    EXPECT_EQ(CheckServerInput({L"C:\\srv\\a\\hlds.exe", L"+ip 10.0.0.1 -port 27015", 1, 1}, empty,
                               platform_, result),
              std::nullopt);
}

// Each line is the lead x's plus " -port 27020", 12 characters, cut to 511. Lead 505 keeps "
// -port" with no blank after it, so no key is found and the fallback 27015 is used; lead 500 drops
// the final 0, giving 2702; lead 499 fits exactly.
TEST_F(CheckServerInputTest, ThePortIsReadFromTheCutLine) {
    // The cut comes first: it takes the key's blank in one line and the port's last digit
    // in the other.
    const struct {
        size_t lead;
        int32_t port;
    } cases[] = {{505, 27015}, {500, 2702}, {499, 27020}};
    for (const auto& c : cases) {
        const std::wstring line = std::wstring(c.lead, L'x') + L" -port 27020";
        TServerInputResult result;
        EXPECT_EQ(CheckServerInput({kFree, line, 1, 1}, list_, platform_, result), std::nullopt);
        // The stored line is the cut line, at most 511 characters.
        EXPECT_EQ(result.Parameters.size(), std::min<size_t>(line.size(), 511));
        EXPECT_EQ(result.Port, c.port) << c.lead;
    }
}

} // namespace
} // namespace stvx::test
