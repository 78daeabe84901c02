#include "process/ConsoleWindowList.h"

#include "core/ShellSort.h"

namespace stvx {

namespace {
int32_t CompareProcessIds(DWORD a, DWORD b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

TConsoleWindowList::TConsoleWindowList() {
    LoadConsoleWindows();
    Sort();
}

TConsoleWindowList::TConsoleWindowList(std::vector<TConsoleWindowEntry> entries)
    : FList(std::move(entries)) {
    Sort();
}

void TConsoleWindowList::LoadConsoleWindows() {
    Clear();
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, kConsoleWindowClass, nullptr)) != nullptr) {
        DWORD pid = 0;
        // A window that closed meanwhile has no owner left to find it by: passed over.
        if (GetWindowThreadProcessId(w, &pid) == 0) continue;
        FList.push_back({pid, w, Count()});
    }
}

void TConsoleWindowList::Sort() {
    // Process ids compare as unsigned 32-bit numbers.
    ShellSortSlots(
        Count(), [&](int32_t i) -> int32_t& { return FList[i].SortIndex; },
        [&](int32_t a, int32_t b) { return FList[a].ProcessID < FList[b].ProcessID; });
}

HWND TConsoleWindowList::WindowOfProcess(DWORD processID) const {
    const int32_t k = BinarySearchSlots(
        Count(), [&](int32_t i) { return FList[i].SortIndex; },
        [&](int32_t k) { return CompareProcessIds(processID, FList[k].ProcessID); });
    return k >= 0 ? FList[k].Wnd : nullptr;
}

} // namespace stvx
