/*
 * Holds the option globals with their defaults, and a table, kNumberOptions, that pairs each
 * numeric or boolean option with its settings key, default, range, and a getter and setter over
 * its global. Settings loads, clamps and saves through this table, so an option added here is also
 * read from and written to the file. RestoreDefaultOptions goes through the same setters.
 */
#include "core/SettingsOptions.h"

#include <array>
#include <stdexcept>

namespace stvx {

namespace {

constexpr int32_t kNoMin = 1, kNoMax = 0; // Min > Max: the option has no range
constexpr uint8_t kSlowestBoost = 4;

constexpr uint32_t kDefaultCheckInterval = 4;
constexpr int32_t kDefaultProcessCheckTimes = 2;
constexpr int32_t kDefaultNetworkCheckTimes = 10;
constexpr int32_t kDefaultMaxStartCount = 3;
constexpr bool kDefaultUseBossKey = false;
constexpr uint16_t kDefaultBossHotKey = 0;
constexpr bool kDefaultEnableBoost = true;
constexpr uint8_t kDefaultBoostLevel = 2;

// Only 1 and 2 ms are kept as stored; anything else (0, 3, 5...) means the slowest level.
uint8_t LoadedBoostLevel(int32_t number) {
    const uint8_t level = static_cast<uint8_t>(number);
    return (level == 0 || level > 2) ? kSlowestBoost : level;
}

// Getters widen to int64_t for ReadNumber's fallback text; setters take the clamped number. HotKey
// keeps only its low 16 bits, and the two flags treat any non-zero value as true.
const std::array<TNumberOption, 8> kNumberOptions = {{
    {L"CheckInterval", kDefaultCheckInterval, 2, 30, [] { return int64_t{CheckInterval}; },
     [](int32_t n) { CheckInterval = static_cast<uint32_t>(n); }},
    {L"ProcessCheckTimes", kDefaultProcessCheckTimes, 1, 30,
     [] { return int64_t{ProcessCheckTimes}; }, [](int32_t n) { ProcessCheckTimes = n; }},
    {L"NetworkCheckTimes", kDefaultNetworkCheckTimes, 2, 60,
     [] { return int64_t{NetworkCheckTimes}; }, [](int32_t n) { NetworkCheckTimes = n; }},
    {L"MaxStartCount", kDefaultMaxStartCount, 1, 50, [] { return int64_t{MaxStartCount}; },
     [](int32_t n) { MaxStartCount = n; }},
    {L"UseBossKey", kDefaultUseBossKey, kNoMin, kNoMax, [] { return int64_t{UseBossKey ? 1 : 0}; },
     [](int32_t n) { UseBossKey = n != 0; }},
    {L"HotKey", kDefaultBossHotKey, kNoMin, kNoMax, [] { return int64_t{BossHotKey}; },
     [](int32_t n) { BossHotKey = static_cast<uint16_t>(n); }},
    {L"EnableBoost", kDefaultEnableBoost, kNoMin, kNoMax,
     [] { return int64_t{EnableBoost ? 1 : 0}; }, [](int32_t n) { EnableBoost = n != 0; }},
    {L"BoostLevel", kDefaultBoostLevel, kNoMin, kNoMax, [] { return int64_t{BoostLevel}; },
     [](int32_t n) { BoostLevel = LoadedBoostLevel(n); }},
}};

} // namespace

uint32_t CheckInterval = kDefaultCheckInterval;
int32_t ProcessCheckTimes = kDefaultProcessCheckTimes;
int32_t NetworkCheckTimes = kDefaultNetworkCheckTimes;
int32_t MaxStartCount = kDefaultMaxStartCount;
bool UseBossKey = kDefaultUseBossKey;
uint16_t BossHotKey = kDefaultBossHotKey;
bool EnableBoost = kDefaultEnableBoost;
uint8_t BoostLevel = kDefaultBoostLevel;
std::wstring LanguageFile;

std::span<const TNumberOption> NumberOptions() {
    return kNumberOptions;
}

const TNumberOption& NumberOption(std::wstring_view key) {
    for (const TNumberOption& option : kNumberOptions)
        if (key == option.Key) return option;
    // An unknown key throws std::out_of_range rather than returning a default entry.
    throw std::out_of_range("no such option");
}

void RestoreDefaultOptions() {
    for (const TNumberOption& option : kNumberOptions)
        option.Set(option.Default);
    LanguageFile.clear();
}

uint8_t BoostLevelFromItemIndex(int itemIndex) {
    // Items 0, 1 and 2 give levels 1, 2 and 4 through 1 << itemIndex; -1 or any other index gives
    // the slowest level, 4.
    return (itemIndex >= 0 && itemIndex <= 2) ? static_cast<uint8_t>(1 << itemIndex)
                                              : kSlowestBoost;
}

int BoostLevelItemIndex(uint8_t level) {
    // The inverse of BoostLevelFromItemIndex: levels 1 and 2 map to items 0 and 1, and level 4 or
    // any other level maps to item 2.
    if (level == 1) return 0;
    if (level == 2) return 1;
    return 2;
}

} // namespace stvx
