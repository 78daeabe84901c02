#include "ui/kit/OpenDialog.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "ui/kit/Form.h"

namespace kit {

namespace {

// Room for any path the dialog may give back, long ones included.
constexpr DWORD kFileNameChars = 32768;

} // namespace

std::wstring OpenFilterString(const std::wstring& filter) {
    std::wstring pairs = filter;
    std::replace(pairs.begin(), pairs.end(), L'|', L'\0');
    pairs.push_back(L'\0'); // with the string's own terminator: the two closing zeros
    return pairs;
}

bool OpenDialog::Execute() {
    const std::wstring filter = OpenFilterString(Filter);
    std::wstring buffer(kFileNameChars, L'\0');
    std::copy_n(FileName.begin(), std::min<size_t>(FileName.size(), kFileNameChars - 1),
                buffer.begin());
    OPENFILENAMEW ofn = {sizeof(ofn)};
    ofn.hwndOwner = Owner()->Handle();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = kFileNameChars;
    ofn.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&ofn)) return false;
    FileName.assign(buffer.c_str());
    return true;
}

} // namespace kit
