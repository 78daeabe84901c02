// Reading and writing the settings file: the options, the main window's size and the
// server list's column widths, and the timer resolution that "boost" holds.
#pragma once

#include <cstdint>
#include <string>

#include "core/ServerRows.h"
#include "core/SettingsOptions.h"
#include "core/SettingsStore.h"

namespace stvx {

// The value of [section] key in fileName (relative to the program folder), at most 1023
// characters; defaultValue when the file, the section or the key is missing.
std::wstring ReadIniString(IIniStore& ini, const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue, const std::wstring& fileName);
// Sets [section] key = value in fileName, creating the file when needed; failures are lost.
void WriteIniString(IIniStore& ini, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value, const std::wstring& fileName);

// Once at start: the options from the settings file (missing keys and non-numbers keep
// the current value, numbers out of range take the nearer bound), then the window size
// and column widths; then, file or not, the boost period when boost is enabled.
void LoadSettings(IIniStore& ini, ITimerPeriod& timer, IWindowLayout& window);

// The nine option keys, in their fixed order; never the window size or column widths.
void SaveSettings(IIniStore& ini);

// The main form's resize handler: stores the outer size unless the window is maximised.
// Notifications before LoadSettings has run are ignored, so the creation of the window
// cannot overwrite the size stored in the previous run before it is read.
void SaveWindowSize(IIniStore& ini, bool maximized, int32_t width, int32_t height);

// The list view's column-resize handler: stores the width of that one column.
void SaveColumnWidth(IIniStore& ini, int32_t columnIndex, int32_t width);

// What the options dialog hands back on OK.
struct TOptionsDialogResult {
    int32_t CheckInterval; // the up-down controls' positions
    int32_t ProcessCheckTimes;
    int32_t NetworkCheckTimes;
    int32_t MaxStartCount;
    bool UseBossKey;
    uint16_t BossHotKey; // low 16 bits of the hot-key control's value
    bool EnableBoost;
    int BoostItemIndex; // item of the level list, -1 when none is chosen
};

// OK of the options dialog: takes the values, ends the boost period begun with the old
// level (if boost was on), begins the new one (if boost is on), and saves the options.
void ApplyOptionsDialogResult(const TOptionsDialogResult& result, ITimerPeriod& timer,
                              IIniStore& ini);

// Options and load state as at process start.
void RestoreDefaultSettings();

} // namespace stvx
