/*
 * Runs the settings load and save code against a real ini file in a fresh temporary folder. The
 * settings are globals, so each test starts and ends with the defaults restored. The timer and
 * window fakes record what loading asks of them: the periods passed to BeginPeriod, and the window
 * and column sizes it sets.
 */
#include "core/Settings.h"
#include "platform/SettingsStoreWin.h"
#include "tests/support/win/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace stvx::test {
namespace {

// Records each period requested; an empty list means loading asked for none.
struct FakeTimer : ITimerPeriod {
    std::vector<uint32_t> begun;
    void BeginPeriod(uint32_t ms) override { begun.push_back(ms); }
    void EndPeriod(uint32_t) override {}
};

struct FakeWindow : IWindowLayout {
    int32_t width = 1000, height = 500;
    // One width of 65 per list column; at() throws for a column number outside the list.
    std::vector<int32_t> columns = std::vector<int32_t>(kServerListColumnCount, 65);
    int32_t Width() override { return width; }
    int32_t Height() override { return height; }
    void SetWidth(int32_t w) override { width = w; }
    void SetHeight(int32_t h) override { height = h; }
    int32_t ColumnWidth(int c) override { return columns.at(c); }
    void SetColumnWidth(int c, int32_t w) override { columns.at(c) = w; }
};

// Writes the FF FE byte order mark and then each 16-bit character low byte first, so L"A" becomes
// FF FE 41 00.
std::string Utf16LeWithBom(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char((c >> 8) & 0xFF));
    }
    return bytes;
}

class SettingsFileWin : public testing::Test {
  protected:
    // The settings are globals, so they are reset on both ends to keep one test's values out of
    // the next.
    void SetUp() override { RestoreDefaultSettings(); }
    void TearDown() override { RestoreDefaultSettings(); }
    TempFolder folder;
    TWinIniStore ini{folder.Dir()};
    FakeTimer timer;
    FakeWindow window;
    std::wstring File() const { return folder.Path(L"stvx.ini"); }
};

TEST_F(SettingsFileWin, SavedOptionsAndSizesLoadBack) {
    LanguageFile = L"Deutsch.ini";
    CheckInterval = 12;
    NetworkCheckTimes = 33;
    UseBossKey = true;
    BossHotKey = 0x0651;
    EnableBoost = false;
    BoostLevel = 1;
    SaveSettings(ini);
    LoadSettings(ini, timer, window); // lets the size be stored
    // The saved size 777 by 444 and column 9's width of 123 must come back into a fresh window,
    // while the other columns keep 65.
    SaveWindowSize(ini, false, 777, 444);
    SaveColumnWidth(ini, 9, 123);

    RestoreDefaultSettings();
    FakeWindow fresh;
    LoadSettings(ini, timer, fresh);
    EXPECT_EQ(LanguageFile, L"Deutsch.ini");
    EXPECT_EQ(CheckInterval, 12u);
    EXPECT_EQ(NetworkCheckTimes, 33);
    EXPECT_TRUE(UseBossKey);
    EXPECT_EQ(BossHotKey, 0x0651);
    EXPECT_FALSE(EnableBoost);
    EXPECT_EQ(BoostLevel, 1);
    EXPECT_EQ(fresh.width, 777);
    EXPECT_EQ(fresh.height, 444);
    EXPECT_EQ(fresh.columns[9], 123);
    EXPECT_EQ(fresh.columns[0], 65);
    // With boost turned off, loading asks the timer for no period.
    EXPECT_TRUE(timer.begun.empty());
}

TEST_F(SettingsFileWin, Utf16FileWithByteOrderMarkIsReadAndStaysUtf16) {
    WriteBytes(File(), Utf16LeWithBom(L"[STVX]\r\nLanguageFile=Fran\u00E7ais \u65E5\u672C.ini\r\n"
                                      L"CheckInterval=1\r\nHotKey=$12345\r\nBoostLevel=3\r\n"));
    LoadSettings(ini, timer, window);
    EXPECT_EQ(LanguageFile, L"Fran\u00E7ais \u65E5\u672C.ini");
    // The file's CheckInterval of 1 comes back as 2, and "$12345" is read as hex and kept to its
    // low 16 bits, 0x2345.
    EXPECT_EQ(CheckInterval, 2u);
    EXPECT_EQ(BossHotKey, 0x2345);
    EXPECT_EQ(timer.begun, std::vector<uint32_t>{4});

    LanguageFile = L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439.ini";
    SaveSettings(ini);
    // Saving keeps the FF FE mark, so the file stays UTF-16 and the new language name reads back
    // unchanged.
    EXPECT_EQ(ReadBytes(File()).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(ReadIniString(ini, IniSection, L"LanguageFile", L"", SettingsFile), LanguageFile);
}

// An empty file clears the language but leaves the other values at their defaults: CheckInterval
// 4, MaxStartCount 3, and the window width untouched.
TEST_F(SettingsFileWin, EmptyFileKeepsEveryValueButTheLanguage) {
    WriteBytes(File(), "");
    LanguageFile = L"before.ini";
    LoadSettings(ini, timer, window);
    EXPECT_EQ(LanguageFile, L"");
    EXPECT_EQ(CheckInterval, 4u);
    EXPECT_EQ(MaxStartCount, 3);
    EXPECT_EQ(window.width, 1000);
    EXPECT_EQ(timer.begun, std::vector<uint32_t>{2});
}

// When there is no file, even the language is kept, and loading must not create the file.
TEST_F(SettingsFileWin, NoFileKeepsDefaultsAndCreatesNothing) {
    LanguageFile = L"kept.ini";
    LoadSettings(ini, timer, window);
    EXPECT_EQ(LanguageFile, L"kept.ini");
    EXPECT_EQ(timer.begun, std::vector<uint32_t>{2});
    EXPECT_FALSE(Exists(File()));
}

TEST_F(SettingsFileWin, LongValuesComeBackCutTo1023Characters) {
    WriteIniString(ini, L"STVX", L"Long", std::wstring(1500, L'v'), L"other.ini");
    // A key that is not there, or a file that does not exist, gives back the default.
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"Long", L"", L"other.ini"), std::wstring(1023, L'v'));
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"None", L"dflt", L"other.ini"), L"dflt");
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"Long", L"dflt", L"missing.ini"), L"dflt");
}

} // namespace
} // namespace stvx::test
