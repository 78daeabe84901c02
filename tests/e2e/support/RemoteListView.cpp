/*
 * Reads list views that live in the program's process. The list-view messages carry pointers, so
 * RemoteBlock allocates memory in that process, the request is written there, and the answer is
 * read back. RemoteText does this for the two text messages, and ListViewRowPoint does it for a
 * row rectangle. FindDescendant finds the list view by class through EnumChildWindows.
 */
#include "tests/e2e/support/RemoteListView.h"

#include <commctrl.h>

#include "win/Handles.h"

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
    // The class name is cut at 63 characters, so a longer class never matches.
    if (lstrcmpiW(name, search->windowClass) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// Memory in the process of a window, freed when the owner goes; empty (Address() null)
// when that process cannot be reached.
class RemoteBlock {
  public:
    RemoteBlock(HWND window, size_t size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        // The process is opened for VM operation, read and write, which VirtualAllocEx,
        // WriteProcessMemory and ReadProcessMemory need; if it cannot be opened, no memory is
        // allocated.
        process_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (process_)
            address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        // MEM_RELEASE requires a size of 0 and frees the whole allocation.
        if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* Address() const { return static_cast<char*>(address_); }
    // The offset and size are not checked against the block, so callers keep offset plus size
    // within what they asked for.
    bool Write(size_t offset, const void* data, size_t size) {
        SIZE_T done = 0;
        return address_ &&
               WriteProcessMemory(process_.get(), Address() + offset, data, size, &done);
    }
    bool Read(size_t offset, void* data, size_t size) {
        SIZE_T done = 0;
        return address_ && ReadProcessMemory(process_.get(), Address() + offset, data, size, &done);
    }

  private:
    UniqueKernelHandle process_;
    void* address_ = nullptr;
};

// Asks a list view of another process for a text: the request and the buffer its text
// pointer names are placed in that process, where the answer is written.
template <typename Request>
std::wstring RemoteText(HWND listView, UINT msg, WPARAM wp, Request request) {
    constexpr int kChars = 512;
    RemoteBlock block(listView, sizeof(Request) + kChars * sizeof(wchar_t));
    if (!block.Address()) return L"";
    // The struct is copied whole into the other process, so pszText must name the text buffer's
    // address there, just after the request.
    request.cchTextMax = kChars;
    request.pszText = reinterpret_cast<wchar_t*>(block.Address() + sizeof(Request));
    if (!block.Write(0, &request, sizeof request)) return L"";
    // SendMessageW waits until the list view has written its answer into the block, and its return
    // value is not used.
    SendMessageW(listView, msg, wp, reinterpret_cast<LPARAM>(block.Address()));
    wchar_t buffer[kChars] = {};
    // One character fewer than the buffer is read, so the last wchar_t stays zero; with 512
    // characters at most 511 come back, and the text ends there.
    if (!block.Read(sizeof(Request), buffer, sizeof buffer - sizeof(wchar_t))) return L"";
    return buffer;
}

} // namespace

HWND FindDescendant(HWND parent, const wchar_t* windowClass) {
    Search search{windowClass, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ListViewCell(HWND listView, int row, int column) {
    LVITEMW item{};
    // The row goes as wParam and the column as iSubItem; column 0 is the item's own caption.
    item.iSubItem = column;
    return RemoteText(listView, LVM_GETITEMTEXTW, row, item);
}

std::wstring ListViewColumnCaption(HWND listView, int column) {
    LVCOLUMNW request{};
    // With LVCF_TEXT only the text is asked for, so only pszText and cchTextMax have to be filled
    // in.
    request.mask = LVCF_TEXT;
    return RemoteText(listView, LVM_GETCOLUMNW, column, request);
}

POINT ListViewRowPoint(HWND listView, int row) {
    RemoteBlock block(listView, sizeof(RECT));
    // LVM_GETITEMRECT reads the part it is asked for from the rectangle's left field, here the
    // label, and writes the rectangle over it.
    RECT rc{LVIR_LABEL, 0, 0, 0};
    block.Write(0, &rc, sizeof rc);
    SendMessageW(listView, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.Address()));
    block.Read(0, &rc, sizeof rc);
    // The middle is in the list view's client coordinates, e.g. 4,20 to 84,36 gives 44,28, and is
    // converted to screen coordinates for a click.
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(listView, &pt);
    return pt;
}

} // namespace stvx::test
