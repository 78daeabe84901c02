/*
 * Creates the shared main form and options dialog once each, on first use, and lets tests read or
 * remove the stvx.ini settings file in AppDir. Options() always creates the main form first, so
 * the main form is the application's first form.
 */
#include "tests/integration/mainform/MainFormFixture.h"

#include "core/AppDir.h"
#include "ui/kit/Controls.h"

namespace stvx::test {

stvx::TfrmStavrix& Form() {
    // The lambda runs once, on the first call. Controls are initialised before any form is made,
    // and the form is also stored in the global frmStavrix.
    static stvx::TfrmStavrix* form = [] {
        kit::InitControls();
        // An exception escaping a handler would otherwise open a message box and block.
        kit::Application::Instance().OnException = [](const std::wstring&) {};
        return stvx::frmStavrix =
                   kit::Application::Instance().CreateForm(std::make_unique<stvx::TfrmStavrix>());
    }();
    return *form;
}

stvx::TfrmOptions& Options() {
    static stvx::TfrmOptions* dialog = [] {
        Form();
        return stvx::frmOptions =
                   kit::Application::Instance().CreateForm(std::make_unique<stvx::TfrmOptions>());
    }();
    return *dialog;
}

std::wstring IniValue(const wchar_t* key) {
    wchar_t buf[256] = {};
    // A missing key yields the empty default. The 256-character buffer cuts off longer values.
    GetPrivateProfileStringW(L"STVX", key, L"", buf, 256, (stvx::AppDir + L"stvx.ini").c_str());
    return buf;
}

void DeleteIniFile() {
    DeleteFileW((stvx::AppDir + L"stvx.ini").c_str());
}

} // namespace stvx::test
