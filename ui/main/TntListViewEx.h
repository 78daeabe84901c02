// The server list view: a report list view that also tells which column the user
// resized.
#pragma once

#include "ListView.h"

namespace stvx {

class TTntListViewEx : public kit::ListView {
public:
    TTntListViewEx(kit::Form* owner, std::wstring name, HWND parent, kit::Bounds b)
        : kit::ListView(owner, std::move(name), parent, b, {.multiSelect = true, .readOnly = true}) {}
};

}  // namespace stvx
