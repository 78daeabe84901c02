/*
 * Checks how LoadSettings turns the INI store's text into the global settings, clamping each value
 * to its range or falling back to its default. It applies boost through the timer period fake, and
 * window and column sizes through IWindowLayout. SaveSettings, SaveWindowSize and SaveColumnWidth
 * are checked by the key and text of each write, in order. ApplyOptionsDialogResult is checked by
 * the globals it sets, the nine keys it writes, and how it ends and begins the timer period. The
 * settings are globals, so each test starts and ends with RestoreDefaultSettings.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "tests/support/core/FakeIniStore.h"
#include "tests/support/core/FakeTimerPeriod.h"

namespace stvx::test {
namespace {

// Records each setter call as "w", "h" or "c" plus the column, so the order of LoadSettings'
// writes can be checked. The ten columns start at fixed widths that act as the current values, and
// at() would throw for any column past the tenth.
struct FakeWindow : IWindowLayout {
    int32_t width = 1000, height = 500;
    std::vector<int32_t> columns = {100, 95, 45, 200, 65, 100, 110, 100, 65, 65};
    std::vector<std::wstring> calls;
    int32_t Width() override { return width; }
    int32_t Height() override { return height; }
    void SetWidth(int32_t w) override { width = w, calls.push_back(L"w"); }
    void SetHeight(int32_t h) override { height = h, calls.push_back(L"h"); }
    int32_t ColumnWidth(int c) override { return columns.at(c); }
    void SetColumnWidth(int c, int32_t w) override {
        columns.at(c) = w;
        calls.push_back(L"c" + std::to_wstring(c));
    }
};

class SettingsTest : public testing::Test {
  protected:
    // The settings are globals, so restoring the defaults before and after keeps one test's values
    // out of the next.
    void SetUp() override { RestoreDefaultSettings(); }
    void TearDown() override { RestoreDefaultSettings(); }
    void Load() { LoadSettings(ini, timer, window); }
    FakeIniStore ini;
    FakeTimerPeriod timer;
    FakeWindow window;
};

// A null stored leaves the key out of the store; actual reads the global after the load.
struct StoredCase {
    const char* name;
    const wchar_t* key;
    const wchar_t* stored; // nullptr: the key is missing
    int64_t expected;
    std::function<int64_t()> actual;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

// Each getter reads one global widened to int64_t, so a single expected value fits every case.
int64_t Interval() {
    return CheckInterval;
}
int64_t ProcessTimes() {
    return ProcessCheckTimes;
}
int64_t NetworkTimes() {
    return NetworkCheckTimes;
}
int64_t MaxStarts() {
    return MaxStartCount;
}
int64_t BossKeyOn() {
    return UseBossKey;
}
int64_t HotKey() {
    return BossHotKey;
}
int64_t BoostOn() {
    return EnableBoost;
}
int64_t Level() {
    return BoostLevel;
}

// CheckInterval defaults to 4 and clamps to 2..30. Hex may start with $ or 0x and leading blanks
// are skipped, while trailing text, an empty value or a number past 32 bits gives the default;
// $FFFFFFFF clamps to 2, like -5. The counts clamp to 1..30, 2..60 and 1..50, and MaxStartCount
// defaults to 3. Flags read any non-zero as 1. HotKey keeps the low 16 bits, so 70000 gives 4464.
// BoostLevel keeps the low 8 bits, so 258 gives 2 and -1 gives 255, then any value but 1 or 2
// becomes 4; junk gives 2.
const StoredCase kStoredCases[] = {
    {"IntervalMissing", L"CheckInterval", nullptr, 4, Interval},
    {"IntervalBelowRange", L"CheckInterval", L"1", 2, Interval},
    {"IntervalAboveRange", L"CheckInterval", L"31", 30, Interval},
    {"IntervalNegative", L"CheckInterval", L"-5", 2, Interval},
    {"IntervalHexDollar", L"CheckInterval", L"$0A", 10, Interval},
    {"IntervalHex0x", L"CheckInterval", L"0x1e", 30, Interval},
    {"IntervalLeadingBlanks", L"CheckInterval", L"  7", 7, Interval},
    {"IntervalNotANumber", L"CheckInterval", L"fast", 4, Interval},
    {"IntervalTrailingJunk", L"CheckInterval", L"7s", 4, Interval},
    {"IntervalEmptyValue", L"CheckInterval", L"", 4, Interval},
    {"Interval64Bit", L"CheckInterval", L"4294967298", 4, Interval},
    {"IntervalHexAllBits", L"CheckInterval", L"$FFFFFFFF", 2, Interval},
    {"ProcessTimesZero", L"ProcessCheckTimes", L"0", 1, ProcessTimes},
    {"ProcessTimesInRange", L"ProcessCheckTimes", L"30", 30, ProcessTimes},
    {"ProcessTimesAbove", L"ProcessCheckTimes", L"31", 30, ProcessTimes},
    {"NetworkTimesBelow", L"NetworkCheckTimes", L"1", 2, NetworkTimes},
    {"NetworkTimesAbove", L"NetworkCheckTimes", L"61", 60, NetworkTimes},
    {"MaxStartsZero", L"MaxStartCount", L"0", 1, MaxStarts},
    {"MaxStartsAbove", L"MaxStartCount", L"100", 50, MaxStarts},
    {"MaxStartsMissing", L"MaxStartCount", nullptr, 3, MaxStarts},
    {"BossKeyAnyNonZero", L"UseBossKey", L"-2", 1, BossKeyOn},
    {"BossKeyZero", L"UseBossKey", L"0", 0, BossKeyOn},
    {"BossKeyJunk", L"UseBossKey", L"yes", 0, BossKeyOn},
    {"HotKeyLow16Bits", L"HotKey", L"$12345", 0x2345, HotKey},
    {"HotKeyDecimalWide", L"HotKey", L"70000", 70000 & 0xFFFF, HotKey},
    {"HotKeyMinusOne", L"HotKey", L"-1", 0xFFFF, HotKey},
    {"HotKey64Bit", L"HotKey", L"$100000000", 0, HotKey},
    {"BoostOff", L"EnableBoost", L"0", 0, BoostOn},
    {"BoostOnAnyNonZero", L"EnableBoost", L"9", 1, BoostOn},
    {"LevelOne", L"BoostLevel", L"1", 1, Level},
    {"LevelTwo", L"BoostLevel", L"2", 2, Level},
    {"LevelThree", L"BoostLevel", L"3", 4, Level},
    {"LevelZero", L"BoostLevel", L"0", 4, Level},
    {"LevelLow8Bits", L"BoostLevel", L"258", 2, Level},
    {"LevelNegative", L"BoostLevel", L"-1", 4, Level},
    {"LevelJunk", L"BoostLevel", L"fast", 2, Level},
};

class SettingsStored : public SettingsTest, public testing::WithParamInterface<StoredCase> {};

// LanguageFile is stored in every case, so the store is never empty.
TEST_P(SettingsStored, LoadSettingsMakesThisOfIt) {
    const StoredCase& c = GetParam();
    ini.Store(L"LanguageFile", L"Deutsch.ini");
    if (c.stored) ini.Store(c.key, c.stored);
    Load();
    EXPECT_EQ(c.actual(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsStored, testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SettingsTest, NoFileKeepsDefaultsAndBoostsAtTwoMilliseconds) {
    // An empty store counts as no file: even LanguageFile keeps what it held, no window call is
    // made, and boost begins at the default 2 ms.
    LanguageFile = L"stays.ini";
    Load();
    EXPECT_EQ(LanguageFile, L"stays.ini");
    EXPECT_EQ(CheckInterval, 4u);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(timer.calls, std::vector<std::wstring>{L"begin 2"});
}

TEST_F(SettingsTest, MissingLanguageKeyMeansNone) {
    LanguageFile = L"before.ini";
    // Once any key is present, a missing LanguageFile reads as empty.
    ini.Store(L"CheckInterval", L"5");
    Load();
    EXPECT_EQ(LanguageFile, L"");
    EXPECT_EQ(CheckInterval, 5u);
}

TEST_F(SettingsTest, BoostFollowsTheLoadedSettings) {
    struct Case {
        const wchar_t* enable;
        const wchar_t* level;
        std::vector<std::wstring> calls;
    };
    // With boost off there is no timer call; with boost on, the period of the loaded level begins,
    // with level 3 becoming 4 as in the value cases.
    const Case cases[] = {{L"0", L"1", {}}, {L"1", L"3", {L"begin 4"}}, {L"1", L"1", {L"begin 1"}}};
    for (const Case& c : cases) {
        // Each case gets fresh defaults, a fresh store and a fresh timer, so no boost from an
        // earlier case carries over.
        RestoreDefaultSettings();
        FakeIniStore file;
        FakeTimerPeriod t;
        file.Store(L"EnableBoost", c.enable);
        file.Store(L"BoostLevel", c.level);
        LoadSettings(file, t, window);
        EXPECT_EQ(t.calls, c.calls) << c.enable << " " << c.level;
    }
}

TEST_F(SettingsTest, WindowSizeThenColumnsWithCurrentValuesAsDefaults) {
    // Stored values that do not read as numbers fall back to what the window has now. "wide"
    // leaves the width at 1000, the empty Column[0] leaves 100, and $20 sets column 9 to 32.
    ini.Store(L"frmStavrix.Width", L"wide");
    ini.Store(L"frmStavrix.Height", L"640");
    ini.Store(L"lvServerList.Column[0].Width", L"");
    ini.Store(L"lvServerList.Column[3].Width", L"321");
    ini.Store(L"lvServerList.Column[9].Width", L"$20");
    ini.Store(L"lvServerList.Column[10].Width", L"999"); // no such column
    Load();
    EXPECT_EQ(window.width, 1000);
    EXPECT_EQ(window.height, 640);
    EXPECT_EQ(window.columns, (std::vector<int32_t>{100, 95, 45, 321, 65, 100, 110, 100, 65, 32}));
    // Width is set first, then height, then every column from 0 to 9, each even when its value is
    // unchanged.
    const std::vector<std::wstring> order = {L"w",  L"h",  L"c0", L"c1", L"c2", L"c3",
                                             L"c4", L"c5", L"c6", L"c7", L"c8", L"c9"};
    EXPECT_EQ(window.calls, order);
}

TEST_F(SettingsTest, SaveSettingsWritesExactlyTheNineKeysInOrder) {
    // Non-ASCII text is written back unchanged.
    LanguageFile = L"Fran\u00E7ais.ini";
    CheckInterval = 30;
    ProcessCheckTimes = 1;
    NetworkCheckTimes = 60;
    MaxStartCount = 50;
    UseBossKey = true;
    BossHotKey = 0x0641;
    EnableBoost = false;
    BoostLevel = 4;
    SaveSettings(ini);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"LanguageFile", L"Fran\u00E7ais.ini"},
        {L"CheckInterval", L"30"},
        {L"ProcessCheckTimes", L"1"},
        {L"NetworkCheckTimes", L"60"},
        {L"MaxStartCount", L"50"},
        {L"UseBossKey", L"1"},
        {L"HotKey", L"1601"},
        {L"EnableBoost", L"0"},
        {L"BoostLevel", L"4"}};
    // BossHotKey is written in decimal, so 0x0641 becomes 1601, and the flags are written as 1 and
    // 0.
    EXPECT_EQ(ini.writes, expected);
}

TEST_F(SettingsTest, SavedSettingsLoadBackUnchanged) {
    LanguageFile = L"x.ini";
    CheckInterval = 17;
    BossHotKey = 0xFFFF;
    UseBossKey = true;
    BoostLevel = 1;
    SaveSettings(ini);
    // A save and reload through the same store gives back every value, including 0xFFFF for the
    // hot key.
    RestoreDefaultSettings();
    Load();
    EXPECT_EQ(LanguageFile, L"x.ini");
    EXPECT_EQ(CheckInterval, 17u);
    EXPECT_EQ(BossHotKey, 0xFFFF);
    EXPECT_TRUE(UseBossKey);
    EXPECT_EQ(BoostLevel, 1);
    // Boost is on by default, so the reloaded level 1 begins a 1 ms period.
    EXPECT_EQ(timer.calls, std::vector<std::wstring>{L"begin 1"});
}

TEST_F(SettingsTest, WindowSizeIsStoredOnlyAfterLoadingAndNeverMaximised) {
    SaveWindowSize(ini, false, 640, 480); // while the window is being created
    EXPECT_TRUE(ini.writes.empty());
    // Sizes are stored only after LoadSettings has run, and even then never for a maximised
    // window.
    Load();
    SaveWindowSize(ini, true, 1920, 1080);
    EXPECT_TRUE(ini.writes.empty());
    SaveWindowSize(ini, false, 800, 600);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"frmStavrix.Width", L"800"}, {L"frmStavrix.Height", L"600"}};
    EXPECT_EQ(ini.writes, expected);
}

TEST_F(SettingsTest, ColumnResizeWritesOnlyThatColumn) {
    // Writes a single key, named by the column index.
    SaveColumnWidth(ini, 3, 120);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"lvServerList.Column[3].Width", L"120"}};
    EXPECT_EQ(ini.writes, expected);
}

TEST_F(SettingsTest, ReadIniStringGivesAtMost1023Characters) {
    ini.Store(L"Long", std::wstring(2000, L'z'));
    // Values are cut to 1023 characters, and a missing key or a different file name gives the
    // default.
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"Long", L"", L"stvx.ini"), std::wstring(1023, L'z'));
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"Missing", L"dflt", L"stvx.ini"), L"dflt");
    EXPECT_EQ(ReadIniString(ini, L"STVX", L"Long", L"dflt", L"other.ini"), L"dflt");
}

TEST_F(SettingsTest, OptionsDialogOkMovesTheBoostPeriod) {
    struct Case {
        bool boostBefore;
        uint8_t levelBefore;
        bool boostAfter;
        int item;
        std::vector<std::wstring> calls;
        const wchar_t* writtenLevel;
    };
    // Each case gives boost and level before, boost after, the dialog's level item, the expected
    // timer calls and the level written. Items 0, 1 and 2 stand for levels 1, 2 and 4, and -1
    // gives 4. Turning boost off ends the old level's period, and changing the level while boost
    // is on ends the old period and begins the new one.
    const Case cases[] = {
        {true, 2, true, 0, {L"end 2", L"begin 1"}, L"1"},
        {false, 2, true, 2, {L"begin 4"}, L"4"},
        {true, 4, false, 1, {L"end 4"}, L"2"},
        {false, 1, false, -1, {}, L"4"},
    };
    for (const Case& c : cases) {
        EnableBoost = c.boostBefore;
        BoostLevel = c.levelBefore;
        FakeIniStore file;
        FakeTimerPeriod t;
        // The dialog values go into the globals and, as SaveSettings would write them, into nine
        // keys: interval 9 is the second write and the level is the last.
        ApplyOptionsDialogResult({9, 3, 12, 7, true, 0x0241, c.boostAfter, c.item}, t, file);
        EXPECT_EQ(t.calls, c.calls) << c.item;
        ASSERT_EQ(file.writes.size(), 9u);
        EXPECT_EQ(file.writes[8].second, c.writtenLevel);
        EXPECT_EQ(file.writes[1].second, L"9");
        EXPECT_EQ(CheckInterval, 9u);
        EXPECT_EQ(MaxStartCount, 7);
        EXPECT_EQ(BossHotKey, 0x0241);
        // BoostLevelItemIndex maps the level back to its item, so item -1 reads back as 2, the
        // item for level 4.
        EXPECT_EQ(BoostLevelItemIndex(BoostLevel), c.item < 0 ? 2 : c.item);
    }
}

} // namespace
} // namespace stvx::test
