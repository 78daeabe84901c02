#include "tests/e2e/support/RemoteListView.h"

#include <commctrl.h>

#include "process/Handles.h"

namespace stvx::test {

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

namespace {

// Asks a list view of another process for a text: the request and the buffer its text
// pointer names are placed in that process, where the answer is written.
template <typename Request>
std::wstring RemoteText(HWND listView, UINT msg, WPARAM wp, Request request) {
    constexpr int kChars = 512;
    DWORD pid = 0;
    GetWindowThreadProcessId(listView, &pid);
    const stvx::UniqueKernelHandle owner(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    HANDLE process = owner.get();
    if (!process) return L"";
    RemoteBlock block(process, sizeof(Request) + kChars * sizeof(wchar_t));
    if (!block.Address()) return L"";
    request.cchTextMax = kChars;
    request.pszText = reinterpret_cast<wchar_t*>(block.Address() + sizeof(Request));
    wchar_t buffer[kChars] = {};
    SIZE_T done = 0;
    if (!WriteProcessMemory(process, block.Address(), &request, sizeof request, &done)) return L"";
    SendMessageW(listView, msg, wp, reinterpret_cast<LPARAM>(block.Address()));
    if (!ReadProcessMemory(process, request.pszText, buffer, sizeof buffer - sizeof(wchar_t),
                           &done))
        return L"";
    return buffer;
}

} // namespace

std::wstring ListViewCell(HWND listView, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    return RemoteText(listView, LVM_GETITEMTEXTW, row, item);
}

std::wstring ListViewColumnCaption(HWND listView, int column) {
    LVCOLUMNW request{};
    request.mask = LVCF_TEXT;
    return RemoteText(listView, LVM_GETCOLUMNW, column, request);
}

} // namespace stvx::test
