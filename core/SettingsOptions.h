// The program's options: global values with built-in defaults, kept in the settings file.
// Every numeric option is one row of a table (key, default, range, accessors), which
// loading and saving walk in the file's key order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace stvx {

inline const std::wstring SettingsFile = L"stvx.ini";
inline const std::wstring IniSection = L"STVX";

// Seconds per check cycle.
extern uint32_t CheckInterval;
// Consecutive checks tolerated without the server's process.
extern int32_t ProcessCheckTimes;
// Consecutive unanswered queries tolerated.
extern int32_t NetworkCheckTimes;
// Most starts and restarts in one check cycle.
extern int32_t MaxStartCount;
extern bool UseBossKey;
// Low byte the virtual key, high byte the hot-key control's modifier flags; 0: none.
extern uint16_t BossHotKey;
// Hold the system timer resolution at BoostLevel milliseconds while the program runs.
extern bool EnableBoost;
// 1, 2 or 4 milliseconds.
extern uint8_t BoostLevel;
// File name (no folder) of the last applied language file; empty: none.
extern std::wstring LanguageFile;

inline const std::wstring LanguageFileKey = L"LanguageFile";

struct TNumberOption {
    const wchar_t* Key;
    int32_t Default;
    // Loaded values outside Min..Max become the nearer bound; Min > Max: no range.
    int32_t Min;
    int32_t Max;
    // The stored number: what is written, and the default when the key cannot be read.
    int64_t (*Get)();
    // Takes a loaded number as the option's type has it (low bits, non-zero...).
    void (*Set)(int32_t number);

    bool HasRange() const { return Min <= Max; }
};

// The numeric options in the order the settings file is written (after "LanguageFile").
std::span<const TNumberOption> NumberOptions();

// The row of the option stored under key, for whatever else shows the option (the options
// dialog's ranges and first positions); std::out_of_range for an unknown key.
const TNumberOption& NumberOption(std::wstring_view key);

// Every option back to its built-in default (the state at process start).
void RestoreDefaultOptions();

// The boost level of an item of the options dialog's level list ("1000 FPS" = item 0 =
// 1 ms, "512 FPS" = 2 ms, "256 FPS" = 4 ms); no item chosen (or any other) gives 4 ms.
uint8_t BoostLevelFromItemIndex(int itemIndex);
// The item that shows BoostLevel: 0 for 1 ms, 1 for 2 ms, otherwise 2.
int BoostLevelItemIndex(uint8_t level);

} // namespace stvx
