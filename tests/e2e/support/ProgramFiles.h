// What the program under test leaves in its folder: the month's log.
#pragma once

#include <string>

namespace stvx::test {

// The whole text of this month's log under `folder` (UTF-16LE after the byte-order
// mark); empty when there is none yet.
std::wstring ReadMonthLog(const std::wstring& folder);

// How often `part` occurs in `text`.
int CountOf(const std::wstring& text, const std::wstring& part);

} // namespace stvx::test
