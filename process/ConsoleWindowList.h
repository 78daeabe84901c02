// A point-in-time picture of the top-level console windows ("ConsoleWindowClass") with
// the process that owns each, sorted for lookup by process id.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace stvx {

constexpr wchar_t kConsoleWindowClass[] = L"ConsoleWindowClass";

struct TConsoleWindowEntry {
    DWORD ProcessID = 0;
    HWND Wnd = nullptr;
    int32_t SortIndex = 0; // one slot of the sort permutation
};

// Contract: filled and sorted in the constructor, read-only afterwards; GUI thread only.
// A window may close after the snapshot; calls on its Wnd then fail without effect.
class TConsoleWindowList {
  public:
    TConsoleWindowList();
    // A snapshot of the given entries, sorted like a loaded one (their SortIndex slots
    // are reset).
    explicit TConsoleWindowList(std::vector<TConsoleWindowEntry> entries);

    TConsoleWindowList(const TConsoleWindowList&) = delete;
    TConsoleWindowList& operator=(const TConsoleWindowList&) = delete;

    int Count() const { return static_cast<int>(FList.size()); }
    // The entry at list position index (enumeration order); std::out_of_range if bad.
    const TConsoleWindowEntry& GetItem(int index) const { return FList.at(index); }

    void Clear() { FList.clear(); }
    // Clears, then lists the top-level console windows in Z order.
    void LoadConsoleWindows();

    // The console window owned by that process, or null.
    HWND WindowOfProcess(DWORD processID) const;

  private:
    void Sort();

    std::vector<TConsoleWindowEntry> FList;
};

} // namespace stvx
