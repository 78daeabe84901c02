// A label that reads and behaves as a link: blue, underlined, the hand cursor over it,
// and a click event. It counts as a label wherever labels are treated alike (languages).
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"
#include "ui/kit/Handles.h"

namespace kit {

class LinkLabel : public Label {
  public:
    LinkLabel(Form* owner, std::wstring name, HWND parent, Bounds b, const std::wstring& caption);
    void Command(WORD code) override;
    HBRUSH ColorFor(HDC dc) override;
    NotifyEvent OnClick;

  private:
    UniqueFont font_;
    WindowSubclass cursor_;
};

} // namespace kit
