/*
 * Moves the options, the window size and the column widths between the SettingsOptions globals and
 * the settings file through IIniStore. It also begins and ends the boost timer period in pairs.
 * LoadSettings runs once at start and sets windowSizeLoaded, which SaveWindowSize needs before it
 * writes anything; RestoreDefaultSettings clears it again. Numbers are read with the current value
 * as the default, so a missing or unreadable key leaves the value unchanged.
 */
#include "core/Settings.h"

#include "core/DelphiInt.h"

namespace stvx {

namespace {

constexpr size_t kMaxIniValueChars = 1023; // the profile functions' buffer, less its zero

const std::wstring kWidthKey = L"frmStavrix.Width";
const std::wstring kHeightKey = L"frmStavrix.Height";

// Set once LoadSettings has read the stored size; resizes before that are not stored.
bool windowSizeLoaded = false;

std::wstring ColumnWidthKey(int32_t column) {
    return L"lvServerList.Column[" + std::to_wstring(column) + L"].Width";
}

// The key's number, or `current` when it is missing, no number or wider than 32 bits.
int32_t ReadNumber(IIniStore& ini, const std::wstring& key, int64_t current) {
    // The current value is passed both as the default text and as StrToIntDef's fallback, so a
    // missing key and a non-number both give it back.
    const std::wstring text =
        ReadIniString(ini, IniSection, key, std::to_wstring(current), SettingsFile);
    return StrToIntDef(text, static_cast<int32_t>(current));
}

void WriteSetting(IIniStore& ini, const std::wstring& key, const std::wstring& value) {
    WriteIniString(ini, IniSection, key, value, SettingsFile);
}

void LoadNumberOptions(IIniStore& ini) {
    for (const TNumberOption& option : NumberOptions()) {
        int32_t n = ReadNumber(ini, option.Key, option.Get());
        // Ranged options take the nearer bound: with CheckInterval's range of 2..30, a stored 1
        // becomes 2 and a stored 99 becomes 30.
        if (option.HasRange()) n = n < option.Min ? option.Min : n > option.Max ? option.Max : n;
        option.Set(n);
    }
}

void LoadWindowLayout(IIniStore& ini, IWindowLayout& window) {
    const int32_t width = ReadNumber(ini, kWidthKey, window.Width());
    const int32_t height = ReadNumber(ini, kHeightKey, window.Height());
    window.SetWidth(width);
    window.SetHeight(height);
    // One width key per list-view column, from Column[0] to Column[9].
    for (int i = 0; i < kServerListColumnCount; ++i)
        window.SetColumnWidth(i, ReadNumber(ini, ColumnWidthKey(i), window.ColumnWidth(i)));
}

} // namespace

std::wstring ReadIniString(IIniStore& ini, const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue, const std::wstring& fileName) {
    return ini.ReadString(section, key, defaultValue, fileName).substr(0, kMaxIniValueChars);
}

void WriteIniString(IIniStore& ini, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value, const std::wstring& fileName) {
    ini.WriteString(section, key, value, fileName);
}

void LoadSettings(IIniStore& ini, ITimerPeriod& timer, IWindowLayout& window) {
    // Set before the file test, so resizes are stored from now on even when there is no settings
    // file yet.
    windowSizeLoaded = true;
    if (ini.FileExists(SettingsFile)) {
        LanguageFile = ReadIniString(ini, IniSection, LanguageFileKey, L"", SettingsFile);
        LoadNumberOptions(ini);
        LoadWindowLayout(ini, window);
    }
    // Begun with whatever BoostLevel holds after the load, which is the default when nothing was
    // read; ApplyOptionsDialogResult later ends the period with that same level.
    if (EnableBoost) timer.BeginPeriod(BoostLevel);
}

void SaveSettings(IIniStore& ini) {
    WriteSetting(ini, LanguageFileKey, LanguageFile);
    for (const TNumberOption& option : NumberOptions())
        WriteSetting(ini, option.Key, std::to_wstring(option.Get()));
}

void SaveWindowSize(IIniStore& ini, bool maximized, int32_t width, int32_t height) {
    if (!windowSizeLoaded || maximized) return;
    WriteSetting(ini, kWidthKey, std::to_wstring(width));
    WriteSetting(ini, kHeightKey, std::to_wstring(height));
}

void SaveColumnWidth(IIniStore& ini, int32_t columnIndex, int32_t width) {
    WriteSetting(ini, ColumnWidthKey(columnIndex), std::to_wstring(width));
}

void ApplyOptionsDialogResult(const TOptionsDialogResult& result, ITimerPeriod& timer,
                              IIniStore& ini) {
    CheckInterval = static_cast<uint32_t>(result.CheckInterval);
    ProcessCheckTimes = result.ProcessCheckTimes;
    NetworkCheckTimes = result.NetworkCheckTimes;
    MaxStartCount = result.MaxStartCount;
    UseBossKey = result.UseBossKey;
    BossHotKey = result.BossHotKey;
    // The period begun at start or at the previous OK ends with the level it began with.
    if (EnableBoost) timer.EndPeriod(BoostLevel);
    EnableBoost = result.EnableBoost;
    // An item index of -1 (none chosen) gives the slowest level, 4.
    BoostLevel = BoostLevelFromItemIndex(result.BoostItemIndex);
    if (EnableBoost) timer.BeginPeriod(BoostLevel);
    SaveSettings(ini);
}

void RestoreDefaultSettings() {
    RestoreDefaultOptions();
    windowSizeLoaded = false;
}

} // namespace stvx
