/*
 * Collects the entries matching a wildcard pattern by calling FindFirstFileW and then
 * FindNextFileW, keeping each name with a flag that marks directories.
 */
#include "platform/FolderSearchWin.h"

#include <windows.h>

#include "win/Handles.h"

namespace stvx {

std::vector<TFoundEntry> FindEntries(const std::wstring& pattern) {
    std::vector<TFoundEntry> found;
    WIN32_FIND_DATAW data{};
    UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &data));
    if (!search) return found;
    // The do-while records the entry FindFirstFileW already filled in before it advances; any
    // failure of FindNextFileW, including running out of entries, ends the list.
    do {
        found.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search.get(), &data));
    return found;
}

} // namespace stvx
