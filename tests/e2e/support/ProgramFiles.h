// What the program under test finds in its folder (the server list and the settings) and
// what it leaves there (the month's log).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/uTypes.h"
#include "tests/support/core/TextCount.h"

namespace stvx::test {

// A server of the list the program starts with.
struct ListedServer {
    std::wstring name, exe, params;
    TTaskScheduleItem firstTask{}; // all zero: none
};

// Saves the servers as the server list file of `folder`, each on the first processor
// only; false when the file could not be written.
bool WriteServerList(const std::wstring& folder, const std::vector<ListedServer>& servers);

// Writes [STVX] values into the settings file of `folder`.
void WriteSettings(const std::wstring& folder,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values);

// The whole text of this month's log under `folder` (UTF-16LE after the byte-order
// mark); empty when there is none yet.
std::wstring ReadMonthLog(const std::wstring& folder);

// True once this month's log under `folder` holds `line`, within `ms`.
bool WaitForLogLine(const std::wstring& folder, const std::wstring& line, DWORD ms);

} // namespace stvx::test
