// The system timer resolution as boost holds it, recorded instead of set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SettingsStore.h"

namespace stvx::test {

struct FakeTimerPeriod : ITimerPeriod {
    // "begin 2", "end 2"...: the calls in order, with their milliseconds.
    std::vector<std::wstring> calls;
    void BeginPeriod(uint32_t ms) override { calls.push_back(L"begin " + std::to_wstring(ms)); }
    void EndPeriod(uint32_t ms) override { calls.push_back(L"end " + std::to_wstring(ms)); }
};

} // namespace stvx::test
