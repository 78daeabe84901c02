// Settings files in memory: one per name, keys in [section]. Writes are also recorded in
// order; the program writes only [STVX] of stvx.ini, which every write checks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/SettingsStore.h"

namespace stvx::test {

struct FakeIniStore : IIniStore {
    std::map<std::tuple<std::wstring, std::wstring, std::wstring>, std::wstring> values;
    std::map<std::wstring, bool> exists;
    std::vector<std::pair<std::wstring, std::wstring>> writes;

    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& def, const std::wstring& file) override {
        auto it = values.find({file, section, key});
        return it == values.end() ? def : it->second;
    }
    void WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& file) override {
        EXPECT_EQ(section, L"STVX");
        EXPECT_EQ(file, L"stvx.ini");
        writes.emplace_back(key, value);
        values[{file, section, key}] = value;
        exists[file] = true;
    }
    bool FileExists(const std::wstring& file) override { return exists[file]; }

    // A value of [STVX] in stvx.ini, which then exists.
    void Store(const std::wstring& key, const std::wstring& value) {
        values[{L"stvx.ini", L"STVX", key}] = value;
        exists[L"stvx.ini"] = true;
    }
};

} // namespace stvx::test
