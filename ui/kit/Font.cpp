/*
 * Builds the shared UI font once: it starts from the system's message font and, when the screen DC
 * enumerates a Tahoma face, switches to Tahoma at 8 points in normal upright weight.
 */
#include "ui/kit/Font.h"

#include "ui/kit/Handles.h"

namespace kit {
namespace {

int CALLBACK FoundFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning zero stops the enumeration at the first match; the flag is all that is needed.
    return 0;
}

bool FontInstalled(const wchar_t* face) {
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

UniqueFont MakeFont() {
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONTW lf = ncm.lfMessageFont;
    if (FontInstalled(L"Tahoma")) {
        HDC dc = GetDC(nullptr);
        // A negative height asks for the character height in pixels: 8 points at 96 DPI give
        // MulDiv(8, 96, 72) = 11.
        lf.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(nullptr, dc);
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = FALSE;
        lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    }
    return UniqueFont(CreateFontIndirectW(&lf));
}

} // namespace

HFONT UiFont() {
    // A function-local static is created on the first call only, and C++11 makes that
    // initialisation thread-safe.
    static UniqueFont font = MakeFont();
    return font.get();
}

} // namespace kit
