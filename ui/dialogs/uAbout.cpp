/*
 * Builds the about box in code. CreateComponents makes a fixed-size window without minimize or
 * maximize boxes, places an icon, text labels, a website link and an OK button, and installs
 * ShellOpen as OpenLink. FormCreate then loads the program icon into the image that
 * CreateComponents added, so that image must already exist. The click handlers pass the website
 * address, or a mailto: address, to OpenLink.
 */
#include "ui/dialogs/uAbout.h"

#include <shellapi.h>

#include "ui/dialogs/DialogLayout.h"

namespace stvx {

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr int kClientWidth = 402;
constexpr int kClientHeight = 162;
constexpr int kIconSize = 48;

constexpr wchar_t kSummary[] =
    L"\"Stavrix\" is free software released by Tolvane Studio. When HL servers have a fatal "
    L"error, lose their process or give no network response, it restarts them automatically, "
    L"so that they can go on working. It is free software and comes without any warranty.";
constexpr wchar_t kNotice[] = L"Copyright (C) 2026 Tolvane Studio and the Stavrix developers";

// Each byte becomes one wide character by value, which keeps ASCII text unchanged.
std::wstring Widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The result is not examined: a machine without a browser or mail program just does
// nothing.
void ShellOpen(const std::string& target) {
    // Parameters and working folder are empty strings, and the opened window is asked to start
    // maximized.
    ShellExecuteA(nullptr, "open", target.c_str(), "", "", SW_SHOWMAXIMIZED);
}

} // namespace

void TfrmAbout::CreateComponents() {
    SetCaption(L"About Stavrix");
    // A single fixed border with the system menu only.
    const HWND h = Handle();
    SetWindowLongPtrW(h, GWL_STYLE,
                      GetWindowLongPtrW(h, GWL_STYLE) & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    SetClientSize(Handle(), kClientWidth, kClientHeight);
    CenterOnScreen();
    imgIcon = Add<kit::Image>(L"imgIcon", h, kit::Bounds{12, 12, kIconSize, kIconSize});
    lblSummary = Add<kit::Label>(L"lblSummary", h, kit::Bounds{64, 12, 329, 81}, kSummary);
    lblNotice = Add<kit::Label>(L"lblNotice", h, kit::Bounds{12, 100, 380, 13}, kNotice);
    lblWebsite = Add<kit::Label>(L"lblWebsite", h, kit::Bounds{12, 120, 52, 13}, L"Website:");
    // The label ends at x=64 and the link starts at x=68, so right-aligned text sits just before
    // the address it names.
    AlignRight(lblWebsite);
    lblUrl = Add<kit::LinkLabel>(L"lblUrl", h, kit::Bounds{68, 120, 230, 13}, Widen(kWebsiteUrl));
    lblUrl->OnClick = [this](auto* s) { lblUrlClick(s); };
    btnOk = Add<kit::Button>(L"btnOk", h, kit::Bounds{317, 128, 75, 25}, L"&OK", true);
    btnOk->ModalResult = kit::mrOk;
    SetDefaultButton(btnOk);
    // One button is both default and cancel, so Enter and Esc both close the box with mrOk.
    SetCancelButton(btnOk);
    OpenLink = ShellOpen;
}

void TfrmAbout::FormCreate() {
    // An icon that cannot be loaded leaves the picture empty.
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleW(nullptr), "MAINICON", IMAGE_ICON,
                                               kIconSize, kIconSize, LR_LOADTRANSPARENT));
    imgIcon->SetIcon(kit::UniqueIcon(icon));
}

void TfrmAbout::lblUrlClick(kit::Component*) {
    OpenLink(kWebsiteUrl);
}

void TfrmAbout::lblEmailAddressClick(kit::Component*) {
    // The mailto: prefix makes the shell hand the address to the mail program instead of a
    // browser.
    OpenLink(std::string("mailto:") + kEmailAddress);
}

} // namespace stvx
