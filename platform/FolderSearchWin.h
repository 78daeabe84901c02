// The entries of a folder that match a wildcard pattern, as FindFirstFileW reports them.
#pragma once

#include <string>
#include <vector>

#include "core/LanguageChoice.h"

namespace stvx {

// Every entry matching `pattern` (a full path with wildcards in its last part), in the
// file system's order, directories flagged; none when the folder is missing or nothing
// matches.
std::vector<TFoundEntry> FindEntries(const std::wstring& pattern);

} // namespace stvx
