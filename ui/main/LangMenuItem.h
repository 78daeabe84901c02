// An item of the Language menu: one offered language file.
#pragma once

#include <cstdint>
#include <string>

#include "ui/kit/Menu.h"

namespace stvx {

class TLangMenuItem : public kit::MenuItem {
  public:
    using kit::MenuItem::MenuItem;

    std::wstring FileName;   // the language file's name without folder, as the scan found it
    uint16_t LanguageID = 0; // low 16 bits of the file's LanguageID at the scan
};

} // namespace stvx
