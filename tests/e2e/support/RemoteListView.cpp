#include "tests/e2e/support/RemoteListView.h"

#include <commctrl.h>

#include "process/Handles.h"

namespace e2e {

namespace {

struct Search {
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (lstrcmpiW(name, search->windowClass) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// Memory in another process, freed when the owner goes.
class RemoteBlock {
  public:
    RemoteBlock(HANDLE process, size_t size)
        : process_(process),
          address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    char* Address() const { return static_cast<char*>(address_); }

  private:
    HANDLE process_;
    void* address_;
};

} // namespace

HWND FindDescendant(HWND parent, const wchar_t* windowClass) {
    Search search{windowClass, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ListViewCell(HWND listView, int row, int column) {
    constexpr int kChars = 512;
    DWORD pid = 0;
    GetWindowThreadProcessId(listView, &pid);
    const stvx::UniqueKernelHandle owner(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    HANDLE process = owner.get();
    if (!process) return L"";
    RemoteBlock block(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    if (!block.Address()) return L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(block.Address() + sizeof(LVITEMW));
    wchar_t buffer[kChars] = {};
    SIZE_T done = 0;
    if (!WriteProcessMemory(process, block.Address(), &item, sizeof item, &done)) return L"";
    SendMessageW(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(block.Address()));
    if (!ReadProcessMemory(process, item.pszText, buffer, sizeof buffer - sizeof(wchar_t), &done))
        return L"";
    return buffer;
}

} // namespace e2e
