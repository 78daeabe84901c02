// The part of a language that is not on a form: its LANGID and the 44 message texts.
#pragma once

#include <string>

#include "core/SettingsStore.h"

namespace stvx {

// Reads `fileName` (without folder): [Language] LanguageID into LanguageID (a missing key
// or one that is no integer keeps the current value; its low 16 bits are kept), then each
// message text by its key in [STVX], in table order, with the current text as the
// default. A missing or unreadable file changes nothing.
void ReadLanguageMessages(IIniStore& ini, const std::wstring& fileName);

} // namespace stvx
