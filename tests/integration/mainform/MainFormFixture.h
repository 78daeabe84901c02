// The real main form, created once per test program as the application's main form
// (the form layer allows one), in the test program's folder.
#pragma once

#include <windows.h>

#include "ui/kit/Application.h"
#include "tests/support/win/Pump.h"
#include "ui/dialogs/uOptions.h"
#include "ui/main/uMain.h"

namespace mainform {

// The main form, created on first use.
stvx::TfrmStavrix& Form();
// The options dialog (frmOptions), created on first use after the main form.
stvx::TfrmOptions& Options();

// Dispatches waiting messages for about `ms` milliseconds.
inline void Pump(DWORD ms = 50) {
    stvx::test::PumpFor(ms);
}

// Value of [STVX] key in the settings file beside the test program ("" when missing).
std::wstring IniValue(const wchar_t* key);
void DeleteIniFile();

} // namespace mainform
